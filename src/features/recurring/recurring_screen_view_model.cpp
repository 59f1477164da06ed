#include "features/recurring/recurring_screen_view_model.h"

#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/recurring/recurring_result.h"
#include "features/recurring/recurring_tile.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/RecurringEditor.qml")};
} // namespace

RecurringScreenViewModel::RecurringScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {
    cards_ = new RecurringCardsModel(this);
}

RecurringScreenViewModel::~RecurringScreenViewModel() = default;

void RecurringScreenViewModel::begin() {
    // Once per opening, after the page stands: nothing waits for it and it shows nothing.
    QMetaObject::invokeMethod(
        this, [this] { services_->detach(_autoPost()); }, Qt::QueuedConnection);
}

void RecurringScreenViewModel::rebuild() {
    const DataSet::Ptr set = services_->data().state();
    const Clock& clock = services_->clock();
    lists_ = RecurringLists::of(*set, clock.today(), Conversion(*set, services_->lookups().state()));
    std::vector<RecurringCardText> cards;
    const auto& shown = lists_.tabs[size_t(tab_)];
    cards.reserve(size_t(shown.size()));
    for (const Recurring& item : shown) cards.push_back(recurringCard(*set, item, clock));
    cards_->reset(std::move(cards));
    emit changed();
}

QVariantList RecurringScreenViewModel::segments() const {
    auto segment = [](int value, const QString& label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    return {segment(BillsTab, QStringLiteral("Bills (%1)").arg(lists_.tabs[BillsTab].size())),
            segment(RecurringTabIndex, QStringLiteral("Recurring (%1)").arg(lists_.tabs[RecurringTabIndex].size())),
            segment(PausedTab, QStringLiteral("Paused (%1)").arg(lists_.tabs[PausedTab].size()))};
}

QString RecurringScreenViewModel::bannerTotal() const {
    return ui_ ? money(lists_.dueThisWeekTotal, *ui_->privacy()) : QString();
}

QString RecurringScreenViewModel::emptyIcon() const {
    return tab_ == BillsTab ? QStringLiteral("receipt_long") : QStringLiteral("repeat");
}

QString RecurringScreenViewModel::emptyTitle() const {
    switch (tab_) {
    case BillsTab: return QStringLiteral("No bills");
    case RecurringTabIndex: return QStringLiteral("No recurring transactions");
    default: return QStringLiteral("Nothing paused");
    }
}

QString RecurringScreenViewModel::emptyMessage() const {
    switch (tab_) {
    case BillsTab:
        return QStringLiteral("Rent, electricity, internet, school fees\u2026 add them once and get reminded before they are due.");
    case RecurringTabIndex:
        return QStringLiteral("Salary, subscriptions, savings transfers - recorded for you on schedule.");
    default: return QString();
    }
}

QString RecurringScreenViewModel::addLabel() const {
    return tab_ == BillsTab ? QStringLiteral("Add bill") : QStringLiteral("Add recurring");
}

void RecurringScreenViewModel::choose(int tab) {
    if (tab < BillsTab || tab > PausedTab || tab == tab_) return;
    tab_ = tab;
    if (started_) rebuild();
}

const Recurring* RecurringScreenViewModel::itemAt(int row) const {
    const auto& shown = lists_.tabs[size_t(tab_)];
    if (row < 0 || row >= shown.size()) return nullptr;
    return &shown[row];
}

void RecurringScreenViewModel::open(int row) {
    const Recurring* item = itemAt(row);
    if (!services_ || !item) return;
    services_->detach(services_->pages().openPage(
        editorPage, {{QStringLiteral("recurring"), recurringValue(*item)}, {QStringLiteral("isBill"), item->isBill()}}));
}

void RecurringScreenViewModel::add() {
    if (!services_) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("isBill"), tab_ == BillsTab}}));
}

void RecurringScreenViewModel::post(int row) {
    const Recurring* item = itemAt(row);
    if (!services_ || !item) return;
    services_->detach(_post(*item));
}

void RecurringScreenViewModel::skip(int row) {
    const Recurring* item = itemAt(row);
    if (!services_ || !item) return;
    services_->detach(_skip(*item));
}

QCoro::Task<> RecurringScreenViewModel::_autoPost() {
    DataController& data = services_->data();
    const DataSet::Ptr set = data.state();
    if (!set->loaded()) co_return;
    std::vector<RecordChange> changes = FinanceMath::dueRecurring(*set);
    if (changes.empty()) co_return;
    auto saving = data.saveAll(std::move(changes));
    co_await saving;
}

QCoro::Task<> RecurringScreenViewModel::_post(Recurring item) {
    QPointer<RecurringScreenViewModel> self(this);
    AppServices* services = services_;
    Posting posting = RecurringTile::_post(*services->data().state(), item, services->clock());
    if (!posting.toast.isEmpty()) {
        services->pages().toast(posting.toast);
        co_return;
    }
    if (posting.changes.empty()) co_return;
    auto saving = services->data().saveAll(std::move(posting.changes));
    co_await saving;
    if (!self) co_return;
    PageHost& pages = services->pages();
    pages.hideSnackBar();
    pages.showSnackBar(posting.snackText, QStringLiteral("Undo"), [services, undo = posting.undo] {
        services->detach(RecurringTile::undo(services->data(), undo));
    });
}

QCoro::Task<> RecurringScreenViewModel::_skip(Recurring item) {
    QPointer<RecurringScreenViewModel> self(this);
    AppServices* services = services_;
    Skipping skipping = RecurringTile::_skip(item, services->clock());
    auto saving = services->data().save(Kind::recurring, skipping.saved);
    co_await saving;
    if (!self) co_return;
    services->pages().toast(skipping.toast);
}

} // namespace elmaro
