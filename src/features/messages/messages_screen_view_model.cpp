/*
 * Keeps the inbox's list in step with the data and carries out what is done on it: filtering,
 * selecting, scanning, posting, ignoring and restoring. The hub is rebuild, which renews the index
 * when the snapshot has changed, filters it into shown_, hands the rows to cards_ and emits
 * changed. shown_ holds positions into index_, so the two have to be renewed together. The saving
 * actions copy the messages they need, run as detached coroutines and touch members after an await
 * only if the view model is still alive. The selection may hold ids that the filter hides; bulk
 * actions take only those that are both selected and shown.
 */
#include "features/messages/messages_screen_view_model.h"

#include "data/models/kind.h"
#include "data/sms/sms_posting.h"
#include "features/navigation/app_services.h"
#include "features/transactions/editor_fields.h"

#include <QPointer>
#include <QUrl>

namespace elmaro {

namespace {
// Builds a new record from a copy of the message's JSON with only the status replaced; the message
// itself is left alone.
Record withStatus(const PendingMessage& message, const QString& status) {
    OrderedJson map = message.data().toJson();
    map["status"] = status.toStdString();
    return Record::fromJson(map);
}
} // namespace

MessagesScreenViewModel::MessagesScreenViewModel(QObject* parent) : QObject(parent), cards_(this) {}

// For creation outside QML, where no classBegin or componentComplete call comes: the services are
// given and the start is immediate.
MessagesScreenViewModel::MessagesScreenViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services), cards_(this) {
    start();
}

// QML calls this before it assigns properties and componentComplete after, so the first rebuild
// already sees the initial values.
void MessagesScreenViewModel::classBegin() { services_ = AppServices::of(this); }

void MessagesScreenViewModel::componentComplete() {
    if (services_) start();
}

void MessagesScreenViewModel::start() {
    // A second start would double the connections, and so the rebuilds, and scan again.
    if (started_) return;
    started_ = true;
    connect(&services_->data(), &DataController::changed, this, &MessagesScreenViewModel::rebuild);
    connect(&services_->sms(), &SmsScanner::stateChanged, this, &MessagesScreenViewModel::rebuild);
    // Lists what is already stored without waiting for the scan below.
    rebuild();
    // First shown: the default senders once, then a quiet scan.
    auto first = [](QPointer<MessagesScreenViewModel> self, SmsScanner& sms) -> QCoro::Task<> {
        auto seeding = sms.ensureSources();
        co_await seeding;
        if (!self) co_return;
        auto scanning = sms.scan(false);
        co_await scanning;
    };
    // The lambda captures nothing on purpose: captures live in the closure, which is gone once
    // start returns, whereas parameters are kept in the coroutine's frame. The scanner is passed
    // by reference and so has to outlive the task.
    services_->detach(first(QPointer(this), services_->sms()));
}

void MessagesScreenViewModel::rebuild() {
    if (!started_) return;
    const DataSet::Ptr set = services_->data().state();
    // Compares the snapshot pointers, so a new search, tab or date on the same data filters the
    // existing index again without building a new one.
    if (set != indexed_) {
        // The old index is handed in and stays alive until the new one is assigned.
        index_ = MessageIndex::of(*set, index_.get());
        indexed_ = set;
    }
    // The day is read on each rebuild, so "today" and the other relative ranges move on with the
    // first rebuild after midnight.
    shown_ = state_._filter(*index_, services_->clock().today());
    std::vector<MessageListModel::Row> rows;
    rows.reserve(shown_.size());
    for (int i : shown_) {
        const IndexedMessage& m = index_->items()[size_t(i)];
        rows.push_back({m.message.syncId(), m.message.data()});
    }
    cards_.update(std::move(rows), state_._selection);
    emit changed();
}

QVariantList MessagesScreenViewModel::tabItems() const {
    auto item = [](const QString& value, const QString& label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    return {item(MessagesScreenState::pending, QStringLiteral("Review ") + QString::number(pendingCount())),
            item(MessagesScreenState::posted, QStringLiteral("Posted")),
            item(MessagesScreenState::ignored, QStringLiteral("Ignored"))};
}

void MessagesScreenViewModel::setSearch(const QString& text) {
    if (text == state_._search) return;
    state_._search = text;
    emit searchChanged();
    rebuild();
}

QVariantList MessagesScreenViewModel::dateChips() const {
    QVariantList out;
    for (const DateChip& c : state_.chips())
        out << QVariantMap{{QStringLiteral("key"), c.key},
                           {QStringLiteral("label"), c.label},
                           {QStringLiteral("selected"), c.key == state_._dateKey}};
    return out;
}

QList<PendingMessage> MessagesScreenViewModel::shownMessages() const {
    QList<PendingMessage> out;
    out.reserve(qsizetype(shown_.size()));
    for (int i : shown_) out << index_->items()[size_t(i)].message;
    return out;
}

// Selected messages hidden by the search or the dates are left out: with five selected and two of
// them shown, a bulk action gets two. The order is that of the list.
QList<PendingMessage> MessagesScreenViewModel::selectedShown() const {
    QList<PendingMessage> out;
    if (state_._selection.isEmpty()) return out;
    for (int i : shown_) {
        const PendingMessage& m = index_->items()[size_t(i)].message;
        if (state_._selection.contains(m.syncId())) out << m;
    }
    return out;
}

bool MessagesScreenViewModel::allSelected() const {
    // An empty list does not count as selected, or its label would offer to clear a selection.
    if (shown_.empty()) return false;
    for (int i : shown_)
        if (!state_._selection.contains(index_->items()[size_t(i)].message.syncId())) return false;
    return true;
}

QString MessagesScreenViewModel::selectAllLabel() const {
    if (allSelected()) return QStringLiteral("Clear selection");
    const QString n = QString::number(shownCount());
    return state_.filterActive() ? QStringLiteral("Select all shown (") + n + u')'
                                 : QStringLiteral("Select all (") + n + u')';
}

QString MessagesScreenViewModel::emptyTitle() const {
    // An active filter goes first, since the tab may well hold messages that it hides.
    if (state_.filterActive()) return QStringLiteral("No messages match");
    if (state_._tab == MessagesScreenState::pending) return QStringLiteral("Nothing to review");
    return QStringLiteral("Nothing ") + state_._tab.toLower() + QStringLiteral(" yet");
}

QString MessagesScreenViewModel::emptyMessage() const {
    return state_._tab == MessagesScreenState::pending
               ? QStringLiteral("New M-Pesa and bank messages appear here, ready to post.")
               : QString();
}

void MessagesScreenViewModel::chooseTab(const QString& tab) {
    if (tab != MessagesScreenState::pending && tab != MessagesScreenState::posted &&
        tab != MessagesScreenState::ignored)
        return;
    state_._tab = tab;
    // Emptied before the rebuild, which passes the selection on to the cards. The search and the
    // date filter stay as they are across tabs.
    state_._selection.clear();
    rebuild();
}

void MessagesScreenViewModel::toggle(const QString& syncId) {
    if (!selectable() || syncId.isEmpty()) return;
    // remove returns false when the id was not in the set, which is the case where it has to be
    // added.
    if (!state_._selection.remove(syncId)) state_._selection.insert(syncId);
    // The list itself has not changed, so the cards are only told the new selection and no rebuild
    // is needed.
    cards_.select(state_._selection);
    emit changed();
}

void MessagesScreenViewModel::toggleAll() {
    if (!selectAllShown()) return;
    // Read once before the loop, because each step changes the answer. With two of three shown
    // cards selected the third is added; with all three selected they are all removed. Ids that
    // are not shown are left untouched.
    const bool all = allSelected();
    for (int i : shown_) {
        const QString id = index_->items()[size_t(i)].message.syncId();
        if (all) state_._selection.remove(id);
        else state_._selection.insert(id);
    }
    cards_.select(state_._selection);
    emit changed();
}

void MessagesScreenViewModel::_pickRange(const QString& key) {
    // Only asks for the dates. The filter stays as it was until pickCustomRange brings a range, so
    // a dismissed picker changes nothing.
    if (key == QLatin1String("custom")) {
        const QDate today = services_->clock().today();
        // The earliest day offered is 1 January three years back: in 2025 that is 1 January 2022.
        const QDate first(today.year() - 3, 1, 1);
        const auto& r = state_._customRange;
        // Invalid dates stand for no range chosen so far.
        emit rangeRequested(first, today, r ? r->first : QDate(), r ? r->second : QDate());
        return;
    }
    if (!MessagesScreenState::dateKeys.contains(key)) return;
    state_._dateKey = key;
    rebuild();
}

void MessagesScreenViewModel::pickCustomRange(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid()) return;
    state_._dateKey = QStringLiteral("custom");
    // Put in order because bounds takes the first day as the earliest: 9 March to 3 March, left
    // reversed, would match no message.
    state_._customRange = start <= end ? MessagesScreenState::Range{start, end} : MessagesScreenState::Range{end, start};
    rebuild();
}

void MessagesScreenViewModel::_scan() {
    if (services_ && !scanning_) services_->detach(scanNow());
}

QCoro::Task<> MessagesScreenViewModel::scanNow() {
    QPointer<MessagesScreenViewModel> self(this);
    // Set before the await, so that _scan turns down a second request while this one runs.
    scanning_ = true;
    emit scanningChanged();
    std::optional<QString> text;
    try {
        auto scanning = services_->sms().scan(true);
        text = co_await scanning;
    } catch (...) {
        // The flag has to be reset on failure too, or _scan would refuse every later request. The
        // exception is then passed on.
        if (self) {
            self->scanning_ = false;
            emit self->scanningChanged();
        }
        throw;
    }
    if (!self) co_return;
    scanning_ = false;
    emit scanningChanged();
    if (text) services_->pages().toast(*text);
}

// Searches only the shown messages, so an id the tab or filter hides gets no action. The result is
// a copy, which stays valid when a rebuild replaces the index during a save.
std::optional<PendingMessage> MessagesScreenViewModel::find(const QString& syncId) const {
    for (int i : shown_) {
        const PendingMessage& m = index_->items()[size_t(i)].message;
        if (m.syncId() == syncId) return m;
    }
    return std::nullopt;
}

void MessagesScreenViewModel::postOne(const QString& syncId) {
    if (state_._tab != MessagesScreenState::pending) return;
    if (auto m = find(syncId)) services_->detach(_post({*m}));
}

void MessagesScreenViewModel::ignoreOne(const QString& syncId) {
    if (state_._tab != MessagesScreenState::pending) return;
    if (auto m = find(syncId)) services_->detach(_setStatus(*m, MessagesScreenState::ignored));
}

void MessagesScreenViewModel::restoreOne(const QString& syncId) {
    if (state_._tab != MessagesScreenState::ignored) return;
    if (auto m = find(syncId)) services_->detach(_setStatus(*m, MessagesScreenState::pending));
}

void MessagesScreenViewModel::postSelected() {
    if (state_._tab == MessagesScreenState::pending) services_->detach(_post(selectedShown()));
}

void MessagesScreenViewModel::ignoreSelected() {
    if (state_._tab == MessagesScreenState::pending)
        services_->detach(_setStatusMany(selectedShown(), MessagesScreenState::ignored));
}

void MessagesScreenViewModel::restoreSelected() {
    if (state_._tab == MessagesScreenState::ignored)
        services_->detach(_setStatusMany(selectedShown(), MessagesScreenState::pending));
}

void MessagesScreenViewModel::openSetup() {
    if (!services_) return;
    auto opening = services_->pages().openPage(QUrl(setupPage));
    services_->detach(std::move(opening));
}

// Posts the messages that lack nothing and leaves the others unsaved. The list is taken by value
// because the coroutine goes on after its caller has returned.
QCoro::Task<> MessagesScreenViewModel::_post(QList<PendingMessage> messages) {
    QPointer<MessagesScreenViewModel> self(this);
    AppServices& services = *services_;
    // Holding the pointer keeps this one snapshot alive, so the messages and the fee category are
    // judged against the same data.
    const DataSet::Ptr set = services.data().state();
    QList<PendingMessage> ready;
    QString refused; // the editor's refusal of a move between two currencies, which stays in the inbox
    for (const PendingMessage& m : messages) {
        if (!missingForPost(m, *set))
            ready << m;
        else if (const auto pair = transferCurrencies(m, *set); pair && refused.isEmpty())
            refused = EditorFields::currenciesDiffer(pair->first, pair->second);
    }
    if (ready.isEmpty()) {
        // With nothing to post, one reason is shown: the first amount problem, else the currency
        // refusal, else the general text.
        std::optional<QString> problem;
        for (const PendingMessage& m : messages)
            if (!problem) problem = amountProblem(m);
        services.pages().toast(problem ? *problem : refused.isEmpty() ? notReadyText : refused);
        co_return;
    }
    const std::optional<QString> fee = feeCategorySyncId(set->categories());
    // The medium haptic of the phone has no counterpart here.
    std::vector<RecordChange> changes;
    // Read once, so the whole batch is posted with the same time.
    const QDateTime now = services.clock().now();
    for (const PendingMessage& m : ready) {
        // One message can yield several records; those of the whole batch are gathered for a
        // single saveAll.
        auto records = postingRecords(m, fee, now);
        changes.insert(changes.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    auto saving = services.data().saveAll(std::move(changes));
    co_await saving;
    if (!self) co_return;
    // Reached only after the save has finished without an exception, so a failed one keeps the
    // selection. The rebuild then takes the marks off the cards.
    state_._selection.clear();
    rebuild();
    const qsizetype n = ready.size();
    // With three messages ready and a fourth refused for its currencies, this reads "Posted 3
    // messages." followed by the refusal.
    services.pages().toast(QStringLiteral("Posted ") + QString::number(n) +
                           (n == 1 ? QStringLiteral(" message.") : QStringLiteral(" messages.")) +
                           (refused.isEmpty() ? QString() : QLatin1Char(' ') + refused));
}

QCoro::Task<> MessagesScreenViewModel::_setStatus(PendingMessage message, QString status) {
    QPointer<MessagesScreenViewModel> self(this);
    AppServices& services = *services_;
    auto saving = services.data().save(Kind::pendingMessages, withStatus(message, status));
    co_await saving;
    if (!self) co_return;
    services.pages().toast(status == MessagesScreenState::ignored ? QStringLiteral("Ignored.")
                                                                  : QStringLiteral("Back in the inbox."));
}

QCoro::Task<> MessagesScreenViewModel::_setStatusMany(QList<PendingMessage> messages, QString status) {
    // Without this an empty selection would still save and announce "Ignored 0."
    if (messages.isEmpty()) co_return;
    QPointer<MessagesScreenViewModel> self(this);
    AppServices& services = *services_;
    std::vector<RecordChange> changes;
    // The changes go out in one saveAll, not in one save per message.
    for (const PendingMessage& m : messages) changes.push_back({Kind::pendingMessages, withStatus(m, status)});
    auto saving = services.data().saveAll(std::move(changes));
    co_await saving;
    if (!self) co_return;
    state_._selection.clear();
    rebuild();
    // Counted from the coroutine's own list, which clearing the selection does not affect.
    const QString n = QString::number(messages.size());
    services.pages().toast(status == MessagesScreenState::ignored ? QStringLiteral("Ignored ") + n + u'.'
                                                                  : n + QStringLiteral(" back in the inbox."));
}

} // namespace elmaro
