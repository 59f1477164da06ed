/*
 * Keeps the debts page in step with its data. A rebuild reads the current snapshot and lookups,
 * derives the lists and totals, refills the tile model and then announces the change. Choosing a
 * side or tab stores the choice and goes through the same rebuild, while opening or creating a
 * debt hands a page and its parameters to the navigation.
 */
#include "features/debts/debts_screen_view_model.h"

#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/DebtEditor.qml")};
const QUrl detailPage{QStringLiteral("qrc:/qt/qml/Elmaro/DebtDetailScreen.qml")};
} // namespace

DebtsScreenViewModel::DebtsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {
    // Created once and refilled on each rebuild, because the tiles property is CONSTANT and QML
    // keeps this pointer.
    tiles_ = new DebtTilesModel(this);
}

QString DebtsScreenViewModel::money(const Money& amount, bool compact) const {
    return elmaro::money(amount, *ui_->privacy(), MoneyStyle{.compact = compact});
}

void DebtsScreenViewModel::rebuild() {
    // One snapshot serves the whole rebuild, so the lists, sums and tiles cannot disagree.
    const DataSet::Ptr set = services_->data().state();
    const Conversion conversion(*set, services_->lookups().state());
    lists_ = DebtLists::of(*set, lentSide_, conversion);
    const DebtSums::Ptr sums = DebtSums::of(*set);
    const DebtMoney written{[this](const Money& v) { return money(v); },
                            [this](const Money& v) { return money(v, true); }};
    const auto& shown = showSettled_ ? lists_.settled : lists_.open;
    std::vector<DebtTileText> tiles;
    tiles.reserve(size_t(shown.size()));
    for (const Debt& d : shown)
        tiles.push_back(DebtRules::tile(*set, *sums, d, conversion, written));
    // The rows must be in place before the signal, since `empty` reads the model's row count when
    // QML reacts to it.
    tiles_->reset(std::move(tiles));
    emit changed();
}

// The formatter dereferences ui_, so the totals read as empty text until it is set.
QString DebtsScreenViewModel::youOweText() const { return ui_ ? money(lists_.youOwe) : QString(); }
QString DebtsScreenViewModel::owedToYouText() const { return ui_ ? money(lists_.owedToYou) : QString(); }

// Both counts belong to the chosen side, whichever tab is shown.
QVariantList DebtsScreenViewModel::segments() const {
    return {QVariantMap{{QStringLiteral("value"), false},
                        {QStringLiteral("label"), QStringLiteral("Open (%1)").arg(lists_.open.size())}},
            QVariantMap{{QStringLiteral("value"), true},
                        {QStringLiteral("label"), QStringLiteral("Settled (%1)").arg(lists_.settled.size())}}};
}

QString DebtsScreenViewModel::emptyTitle() const {
    if (showSettled_) return QStringLiteral("Nothing settled yet");
    return lentSide_ ? QStringLiteral("Nobody owes you") : QStringLiteral("You owe nothing");
}

QString DebtsScreenViewModel::emptyMessage() const {
    if (showSettled_) return {};
    return lentSide_ ? QStringLiteral("Record money you lend so you remember to collect it.")
                     : QStringLiteral("Loans, credit and money borrowed from friends - with repayments.");
}

void DebtsScreenViewModel::chooseSide(bool lent) {
    if (lent == lentSide_) return;
    lentSide_ = lent;
    // Before the page has started only the choice is kept, as a rebuild needs the services.
    if (started_) rebuild();
}

void DebtsScreenViewModel::chooseTab(bool settled) {
    if (settled == showSettled_) return;
    showSettled_ = settled;
    if (started_) rebuild();
}

void DebtsScreenViewModel::openTile(int row) {
    // The row comes from QML, so it is checked against the current tiles before it is used as an
    // index.
    if (!services_ || row < 0 || size_t(row) >= tiles_->tiles().size()) return;
    services_->detach(services_->pages().openPage(
        detailPage, {{QStringLiteral("debtId"), tiles_->tiles()[size_t(row)].syncId}}));
}

void DebtsScreenViewModel::create() {
    if (!services_) return;
    // The editor opens on the side being shown, so a debt created from the lent list starts as
    // lent.
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("lent"), lentSide_}}));
}

} // namespace elmaro
