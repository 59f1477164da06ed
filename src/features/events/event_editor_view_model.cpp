/*
 * Drives the page on which an event is created or changed. The event is set before the page
 * starts, begin copies it into state_, and the setters then change only that copy and emit
 * changed. Saving builds a record from the copy plus the budget's currency, while deleting works
 * from the event as it was opened. Dates take a detour: a request goes out to the page, and
 * pickDay receives the answer under the same picker name.
 */
#include "features/events/event_editor_view_model.h"

#include "core/utils/fmt.h"
#include "data/finance/conversion.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "features/events/event_result.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

namespace {
const QString startPicker = QStringLiteral("start");
const QString endPicker = QStringLiteral("end");
} // namespace

EventEditorViewModel::EventEditorViewModel(QObject* parent) : EditorViewModel(onCurrency, parent) {}

EventEditorViewModel::EventEditorViewModel(AppServices& services, UiServices& ui, std::optional<MoneyEvent> event,
                                           QObject* parent)
    : EditorViewModel(services, &ui, onCurrency, parent), event_(std::move(event)) {
    start();
}

QVariant EventEditorViewModel::eventValue() const { return event_ ? elmaro::eventValue(*event_) : QVariant(); }

void EventEditorViewModel::setEventValue(const QVariant& value) {
    // After the start the fields already hold the first event's values, and swapping the event
    // would save them onto another record.
    if (!started_) event_ = pickedEvent(value);
}

void EventEditorViewModel::begin() {
    const Clock& clock = services_->clock();
    state_ = event_ ? EventEditorState::forEvent(*event_, clock) : EventEditorState::forNew(clock);
}

void EventEditorViewModel::setIcon(const QString& emoji) {
    // An empty choice is ignored, so an event keeps an icon. Setting the present value again emits
    // nothing, which keeps two-way bindings from looping.
    if (emoji.isEmpty() || emoji == state_._icon) return;
    state_._icon = emoji;
    emit changed();
}

void EventEditorViewModel::setName(const QString& text) {
    if (text == state_._name) return;
    state_._name = text;
    emit changed();
}

QString EventEditorViewModel::startText() const { return Fmt::date(state_._start); }

QString EventEditorViewModel::endText() const {
    // The end is a bare day, so it gets a time before it is formatted; noon keeps it well inside
    // that day.
    return state_._end ? Fmt::date(QDateTime(*state_._end, QTime(12, 0))) : QStringLiteral("End (optional)");
}

void EventEditorViewModel::setBudget(const QString& text) {
    if (text == state_._budget) return;
    state_._budget = text;
    emit changed();
}

EventEditorState EventEditorViewModel::entered() const {
    // The currency goes into a copy and is looked up again on each call, so state_ keeps an empty
    // one and the prefix and the save both follow the current snapshot.
    EventEditorState s = state_;
    if (services_)
        s._currency = amountCurrencyOf(*services_->data().state(), std::nullopt,
                                       event_ ? event_->currency() : std::nullopt);
    return s;
}

QString EventEditorViewModel::budgetPrefix() const {
    return ui_ ? entered()._currency + QLatin1Char(' ') : QString();
}

void EventEditorViewModel::setNote(const QString& text) {
    if (text == state_._note) return;
    state_._note = text;
    emit changed();
}

void EventEditorViewModel::setFinished(bool on) {
    if (on == state_._done) return;
    state_._done = on;
    emit changed();
}

QDate EventEditorViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

void EventEditorViewModel::pickStart() {
    emit dateRequested(startPicker, state_._start.date(), firstDate, lastDate);
}

void EventEditorViewModel::pickEnd() {
    // Without an end date the dialog opens on the start day.
    emit dateRequested(endPicker, state_._end.value_or(state_._start.date()), firstDate, lastDate);
}

void EventEditorViewModel::pickDay(const QString& which, const QDate& day) {
    if (which == startPicker) {
        if (!day.isValid()) return;
        // Only the day changes: a start of 3 May 14:30 moved to 5 May becomes 5 May 14:30.
        state_._start = QDateTime(day, state_._start.time());
    } else if (which == endPicker) {
        if (day.isValid()) state_._end = day;
        else state_._end.reset();
    } else {
        return;
    }
    emit changed();
}

std::vector<Record> EventEditorViewModel::untagged(const DataSet& set, const QString& eventSyncId) {
    std::vector<Record> out;
    // idView points into these bytes without owning them, so they are kept in a local that lasts
    // through the loop.
    const QByteArray id = eventSyncId.toUtf8();
    const std::string_view idView(id.constData(), size_t(id.size()));
    const TxnFacts::Wanted wanted(idView);
    const auto& list = set.transactions();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // A quick test on the facts kept beside the transaction, which skips most of the work for
        // the others. A pass means only that the tag may match, so the full id is compared below.
        if (!it.item().facts.mayBe(TxnFacts::Tag::Event, wanted)) continue;
        const Txn& txn = *it;
        if (txn.eventSyncId() != eventSyncId) continue;
        OrderedJson map = txn.data().toJson();
        map["eventSyncId"] = nullptr;
        out.push_back(Record::fromJson(map));
    }
    return out;
}

QCoro::Task<> EventEditorViewModel::_save() {
    // The opened event's record is the base of the save, so its other keys survive; a new event
    // has none.
    return saveOrToast(Kind::events,
                       entered().saved(event_ ? std::optional<Record>(event_->data()) : std::nullopt));
}

QCoro::Task<> EventEditorViewModel::_delete() {
    if (!event_) co_return;
    // The callback captures copies of the pointer and the id instead of this, so it does not rely
    // on the view model still being there when it runs.
    AppServices* services = services_;
    const QString id = event_->syncId();
    auto deleting = confirmDelete(QStringLiteral("Delete %1?").arg(event_->name()),
                                  QStringLiteral("Its transactions are kept, just untagged."),
                                  [services, id] {
                                      DataController& data = services->data();
                                      // The transactions are collected when the callback runs, not
                                      // when the question is asked, so one tagged in between is
                                      // untagged too.
                                      return untagThenDelete(data, untagged(*data.state(), id), Kind::events, id);
                                  });
    // Without a completed delete the page stays open, as done is what closes it.
    if (!co_await deleting) co_return;
    emit done(QVariant());
}

} // namespace elmaro
