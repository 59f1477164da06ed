/*
 * Turns a BudgetDetail into the texts, rows and chart map that the budget page binds to. Each
 * rebuild takes the current snapshot, recomputes the detail, refills the row model and then emits
 * changed, which makes QML read the getters again. The snapshot is kept in set_ because the
 * detail's positions index into its transactions, and openRow looks them up there later.
 */
#include "features/budgets/budget_detail_view_model.h"

#include "features/budgets/budget_result.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/wallet_pages.h"

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/BudgetEditor.qml")};
const QUrl transactionEditor{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")};

// Splits the points into two lists of equal length, where xs[i] and ys[i] form one point.
QVariantMap line(const std::vector<QPointF>& points) {
    QVariantList xs, ys;
    for (const QPointF& p : points) {
        xs << p.x();
        ys << p.y();
    }
    return {{QStringLiteral("xs"), xs}, {QStringLiteral("ys"), ys}};
}
} // namespace

BudgetDetailViewModel::BudgetDetailViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::complete, parent) {
    // Created once and refilled by each rebuild, since the rows property is CONSTANT and QML would
    // not notice a new pointer.
    rows_ = new BudgetTxnRowsModel(this);
}

BudgetDetailViewModel::BudgetDetailViewModel(AppServices& services, UiServices& ui, QString budgetId,
                                             QObject* parent)
    : BudgetDetailViewModel(parent) {
    // Has to be set before startWith, because starting runs the rebuild that looks the budget up.
    budgetId_ = std::move(budgetId);
    startWith(services, &ui);
}

void BudgetDetailViewModel::setBudgetId(const QString& id) {
    if (id == budgetId_) return;
    budgetId_ = id;
    emit budgetIdChanged();
    // Before the start the id is only stored; the first rebuild picks it up.
    if (started_) rebuild();
}

void BudgetDetailViewModel::rebuild() {
    // set_ and detail_ must be replaced together, or the positions would point into another
    // snapshot's transactions.
    set_ = services_->data().state();
    const Conversion conversion(*set_, services_->lookups().state());
    detail_ = BudgetDetail::of(*set_, budgetId_, &conversion);
    std::vector<BudgetTxnRow> rows;
    const auto& positions = detail_.selection.positions;
    const size_t listed = std::min(positions.size(), size_t(budgetListedRows));
    rows.reserve(listed);
    // Row i is made from positions[i]; openRow relies on this order to get from a row back to its
    // transaction.
    for (size_t i = 0; i < listed; ++i) rows.push_back(BudgetTxnRow::of(*set_, set_->transactions().item(positions[i])));
    rows_->reset(std::move(rows));
    emit changed();
}

// Dereferences ui_ without a check, so the callers test it first and return an empty text while it
// is null.
QString BudgetDetailViewModel::money(double amount, bool compact) const {
    return elmaro::money(detail_.figures.inCurrency(amount), *ui_->privacy(), MoneyStyle{.compact = compact});
}

QString BudgetDetailViewModel::leftLabel() const {
    return detail_.overspent ? QStringLiteral("Overspent") : QStringLiteral("Left");
}

QString BudgetDetailViewModel::leftText() const { return ui_ && found() ? money(detail_.left) : QString(); }

QString BudgetDetailViewModel::ofText() const {
    return ui_ && found() ? QStringLiteral("of ") + money(detail_.figures.limit, true) : QString();
}

QString BudgetDetailViewModel::secondLabel() const {
    return detail_.current ? QStringLiteral("Per day left") : QStringLiteral("Budget");
}

// Must branch on the same flag as secondLabel, so that the label and the amount describe the same
// figure.
double BudgetDetailViewModel::secondAmount() const {
    return detail_.current ? detail_.figures.perDayLeft() : detail_.figures.limit;
}

QString BudgetDetailViewModel::warningText() const {
    if (!ui_ || !detail_.warning) return {};
    // With a limit of 400 and a projection of 520 the text names 520 as the spending and 120 as
    // the excess.
    const double projected = detail_.figures.projected;
    return QStringLiteral("At this pace you will spend ") + money(projected) + QStringLiteral(" - ") +
           money(projected - detail_.figures.limit) + QStringLiteral(" over budget.");
}

QString BudgetDetailViewModel::transactionsTitle() const {
    // Counts the whole selection, so with 75 counted transactions the title says 75 above 60 rows.
    return QStringLiteral("Transactions (%1)").arg(detail_.count());
}

QVariantMap BudgetDetailViewModel::chart() const {
    if (!found()) return {};
    const BudgetChartData& c = detail_.chart;
    QVariantList bottom;
    for (const auto& [x, text] : c.bottomLabels)
        bottom << QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("text"), text}};
    QVariantMap out{{QStringLiteral("minX"), c.minX},
                    {QStringLiteral("maxX"), c.maxX},
                    {QStringLiteral("minY"), c.minY},
                    {QStringLiteral("maxY"), c.maxY},
                    {QStringLiteral("gridStep"), c.gridStep},
                    {QStringLiteral("bottom"), bottom},
                    {QStringLiteral("limit"), c.limit},
                    {QStringLiteral("color"), detail_.color},
                    {QStringLiteral("hidden"), ui_ && ui_->privacy()->hidden()}};
    // The pace and spending keys are left out when there is nothing to draw, so a reader has to
    // allow for their absence.
    if (c.paceShown) out.insert(QStringLiteral("pace"), line({c.paceFrom, c.paceTo}));
    if (!c.spending.empty()) out.insert(QStringLiteral("spending"), line(c.spending));
    return out;
}

void BudgetDetailViewModel::edit() {
    if (!services_ || !detail_.budget) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("budget"), budgetValue(*detail_.budget)}}));
}

void BudgetDetailViewModel::add() {
    // An expense can be added from here only while the budget's period is current.
    if (!services_ || !detail_.budget || !detail_.current) return;
    QVariantMap properties{{QStringLiteral("kind"), QStringLiteral("expense")}};
    // A budget without a wallet or a category leaves that key out, and the editor gets no preset
    // for it.
    if (const auto wallet = detail_.budget->walletSyncId()) properties.insert(QStringLiteral("walletId"), *wallet);
    if (const auto category = detail_.budget->categorySyncId()) properties.insert(QStringLiteral("categoryId"), *category);
    services_->detach(services_->pages().openPage(transactionEditor, properties, true));
}

void BudgetDetailViewModel::openRow(int row) {
    // The bound is the number of listed rows, which never exceeds the number of positions, so the
    // lookup below stays in range.
    if (!services_ || !set_ || row < 0 || row >= rows_->rowCount()) return;
    const Txn& txn = set_->transactions().item(detail_.selection.positions[size_t(row)]).view;
    services_->detach(services_->pages().openPage(
        transactionEditor, {{QStringLiteral("txn"), QVariant::fromValue(txn.data())}, {QStringLiteral("kind"), QStringLiteral("expense")}}));
}

} // namespace elmaro
