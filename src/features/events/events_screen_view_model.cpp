/*
 * Builds the events page and opens the pages behind its cards. rebuild reads the snapshot, keeps
 * the events in shown_ and puts their cards into the model in the same order. A row number coming
 * from QML therefore finds its event in shown_, which open and edit pass on to the next page.
 */
#include "features/events/events_screen_view_model.h"

#include "features/events/event_result.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/EventEditor.qml")};
const QUrl transactionsPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};
} // namespace

EventsScreenViewModel::EventsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {
    cards_ = new EventCardsModel(this);
}

void EventsScreenViewModel::rebuild() {
    // Holding the pointer keeps this snapshot alive while the lists and cards are made from it.
    const DataSet::Ptr set = services_->data().state();
    const EventLists lists = EventLists::of(*set);
    shown_ = lists.open + lists.finished;
    const Conversion conversion(*set, services_->lookups().state());
    auto written = [this](const Money& v) { return money(v, *ui_->privacy()); };
    std::vector<EventCardText> cards;
    cards.reserve(size_t(shown_.size()));
    for (const MoneyEvent& e : shown_)
        cards.push_back(eventCard(*set, e, conversion, written));
    // The first finished card follows the open ones: with 3 open events it is card 3, counted from
    // 0. Without finished events that index would lie past the end.
    if (!lists.finished.isEmpty()) cards[size_t(lists.open.size())].headingBefore = true;
    cards_->reset(std::move(cards));
    emit changed();
}

const MoneyEvent* EventsScreenViewModel::eventAt(int row) const {
    if (row < 0 || row >= shown_.size()) return nullptr;
    // The pointer leads into shown_ and holds only until the next rebuild, so callers use it at
    // once and do not keep it.
    return &shown_[row];
}

void EventsScreenViewModel::open(int row) {
    const MoneyEvent* e = eventAt(row);
    if (!services_ || !e) return;
    services_->detach(services_->pages().openPage(
        transactionsPage, {{QStringLiteral("eventId"), e->syncId()}, {QStringLiteral("title"), e->name()}}));
}

void EventsScreenViewModel::edit(int row) {
    const MoneyEvent* e = eventAt(row);
    if (!services_ || !e) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("event"), eventValue(*e)}}));
}

void EventsScreenViewModel::create() {
    if (!services_) return;
    services_->detach(services_->pages().openPage(editorPage));
}

} // namespace elmaro
