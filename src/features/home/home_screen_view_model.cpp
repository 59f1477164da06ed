/*
 * Keeps the home page's figures between snapshots and hands them to QML as maps and lists. A
 * rebuild stores the snapshot, computes each card's figures from it through the home functions,
 * and then emits the change signals that make QML read the getters again. Amounts are stored as
 * numbers and written out when a getter runs, so hiding them needs no new computation. The report
 * and top-spending switches touch only their own card. Taps go through open(), which starts a page
 * without waiting for it, and a pull to refresh runs as a detached coroutine.
 */
#include "features/home/home_screen_view_model.h"

#include "core/utils/fmt.h"
#include "features/budgets/budget_display.h"
#include "features/kit/money.h"
#include "features/kit/sync_chip_feed.h"
#include "features/navigation/app_services.h"
#include "features/navigation/refresh_sync.h"
#include "features/navigation/ui_services.h"
#include "features/theme/app_colors.h"
#include "features/theme/color_from_hex.h"
#include "features/wallets/wallet_pages.h"

#include <QPointer>

namespace elmaro {

namespace {
// Builds the address of a page inside the app's own resources. The name is read as Latin-1, so it
// has to be plain ASCII like the file names passed below.
QUrl page(const char* name) { return QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(name)); }

// No text becomes an invalid QVariant and not an empty string, so QML can tell "none" from
// "blank".
QVariant orNull(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

// Boxes each number so that QML receives an ordinary list for the chart's axes.
QVariantList numbers(const QList<double>& values) {
    QVariantList out;
    out.reserve(values.size());
    for (double v : values) out << v;
    return out;
}
} // namespace

// Asks the base class for updates on data and lookups. The connections to the other providers are
// made in begin(), where services_ and ui_ are used without a check.
HomeScreenViewModel::HomeScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups, StartAt::begin, parent) {}

HomeScreenViewModel::~HomeScreenViewModel() = default;

// Connects the sources that the constructor's flags do not name. A change of user runs the whole
// rebuild because the name and initials are stored in page_. Hiding amounts alters only how they
// are written, so moneyChanged is enough for it.
void HomeScreenViewModel::begin() {
    chip_ = SyncChipFeed::attach(*services_, this);
    connect(&services_->me(), &MeProvider::changed, this, &HomeScreenViewModel::rebuild);
    connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, &HomeScreenViewModel::moneyChanged);
    connect(ui_->currency(), &CurrencyProvider::codeChanged, this, &HomeScreenViewModel::moneyChanged);
}

// Reads as not hidden while there is no ui_, because QML may evaluate a getter that early.
bool HomeScreenViewModel::hidden() const { return ui_ && ui_->privacy()->hidden(); }

// Writes an amount in the currency that page_ was computed in, so the number and its currency come
// from the same rebuild. Without ui_ the text is empty.
QString HomeScreenViewModel::money(double amount, bool compact) const {
    if (!ui_) return {};
    return elmaro::money(Money{amount, page_.currency}, *ui_->privacy(), MoneyStyle{.compact = compact});
}

// For amounts that stay in their own currency, such as a wallet's balance or a budget's limit,
// where money() would put the display currency beside them.
QString HomeScreenViewModel::moneyIn(const QString& currency, double amount, bool compact) const {
    if (!ui_) return {};
    return elmaro::money(currency, ui_->privacy()->hidden(), amount, MoneyStyle{.compact = compact});
}

// Computes everything first and signals afterwards, so a binding that reacts to one signal and
// reads another card finds figures of the same snapshot. While a snapshot is not loaded the old
// figures stay in place, the card signals are held back, and the getters that test loaded_ return
// empty maps.
void HomeScreenViewModel::rebuild() {
    // Kept as a member because rebuildTop and header read the snapshot again later.
    set_ = services_->data().state();
    const bool wasLoaded = loaded_;
    loaded_ = set_->loaded();
    if (loaded_) {
        const DataSet& set = *set_;
        page_ = home::PageFigures::of(set, services_->lookups().state(), services_->me().me());
        // One conversion serves the featured wallet and the cards below, so they all work from the
        // same rates.
        const Conversion conversion(set, services_->lookups().state());
        featured_ = home::featuredWallet(set, page_.balances, &conversion);
        strip_.clear();
        // The strip leaves out archived wallets only. One that is excluded from the total still
        // appears here, though it can't become the featured wallet.
        for (const Wallet& w : set.wallets())
            if (!w.isArchived()) strip_.push_back(w);
        report_ = home::reportFigures(set, page_.now, &conversion);
        recent_ = home::recentRows(set);
        upcoming_ = home::upcomingRows(set, page_.now);
        // Uses the current choice of month or week, so a new snapshot does not throw the user's
        // tab back.
        top_ = home::topRows(set, page_.now, month_, &conversion);
        budgets_ = home::budgetRows(set, &conversion);
        // Must follow page_ and report_, since it takes this month's expense from one and last
        // month's from the other instead of summing again.
        insight_ = home::insight(page_.now.date(), page_.expense, report_.expenseLast);
        passes_ += 8;
    }
    // Sent only when the state flips, and after the figures are filled, so a page that appears on
    // this signal already has content to read.
    if (wasLoaded != loaded_) emit loadedChanged();
    if (!loaded_) return;
    emit headerChanged();
    emit smsChanged();
    emit balanceChanged();
    emit reportChanged();
    emit recentChanged();
    emit upcomingChanged();
    emit topChanged();
    emit budgetsChanged();
    emit insightChanged();
}

// Recomputes just the list that depends on month_. The time is read afresh from the snapshot's
// clock and not from page_.now, so a switch made after midnight uses the new day's range.
void HomeScreenViewModel::rebuildTop() {
    if (!loaded_) return;
    const Conversion conversion(*set_, services_->lookups().state());
    top_ = home::topRows(*set_, set_->clock().now(), month_, &conversion);
    ++passes_;
    emit topChanged();
}

// Repeats the signals of the cards that carry amounts, and QML then reads their getters again. The
// header and the SMS banner hold no money and are left alone.
void HomeScreenViewModel::moneyChanged() {
    if (!loaded_) return;
    emit balanceChanged();
    emit reportChanged();
    emit recentChanged();
    emit upcomingChanged();
    emit topChanged();
    emit budgetsChanged();
    emit insightChanged();
}

// The greeting is worked out from the clock at the moment of reading, while the name and the bill
// count come from the last rebuild.
QVariantMap HomeScreenViewModel::header() const {
    if (!loaded_) return {};
    return {{QStringLiteral("greeting"), home::greetingLine(Fmt::greeting(set_->clock()), page_.name)},
            {QStringLiteral("bills"), home::billsLine(page_.billsDue)},
            {QStringLiteral("initials"), home::avatarText(page_.name, page_.displayName)}};
}

// Needs no test for loaded_: until the first rebuild the count is 0, which gives the quiet texts.
QVariantMap HomeScreenViewModel::sms() const {
    return {{QStringLiteral("count"), page_.pending},
            {QStringLiteral("title"), home::smsTitle(page_.pending)},
            {QStringLiteral("subtitle"), home::smsSubtitle(page_.pending)}};
}

// The total goes out both as a number and as text. The month's income and expense use the compact
// form, the total the full one.
QVariantMap HomeScreenViewModel::balance() const {
    if (!loaded_) return {};
    QVariantMap out{{QStringLiteral("total"), page_.total},
                    {QStringLiteral("totalText"), money(page_.total)},
                    {QStringLiteral("noRate"), page_.noRate},
                    {QStringLiteral("income"), money(page_.income, true) + QStringLiteral(" in")},
                    {QStringLiteral("expense"), money(page_.expense, true) + QStringLiteral(" out")},
                    {QStringLiteral("hidden"), hidden()}};
    // The key is missing when no wallet qualifies, so QML has to test for it before reading its
    // fields.
    if (featured_) {
        out.insert(QStringLiteral("featured"),
                   QVariantMap{{QStringLiteral("walletId"), featured_->syncId()},
                               {QStringLiteral("name"), featured_->name()},
                               {QStringLiteral("icon"), featured_->displayIcon()},
                               {QStringLiteral("balance"), moneyIn(featured_->currency(), page_.balances.value(featured_->syncId(), 0.0), true)},
                               {QStringLiteral("account"), home::accountLine(featured_->accountNumber())}});
    }
    return out;
}

// Captions are in each wallet's own currency, so they don't have to add up to the total. A wallet
// without an entry in the balance map shows 0.
QVariantList HomeScreenViewModel::wallets() const {
    QVariantList out;
    for (const Wallet& w : strip_) {
        const QString name = w.name();
        out << QVariantMap{{QStringLiteral("walletId"), w.syncId()},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("icon"), w.displayIcon()},
                           {QStringLiteral("caption"), moneyIn(w.currency(), page_.balances.value(w.syncId(), 0.0), true)},
                           {QStringLiteral("color"), colorFromHex(w.color().value_or(QString()), AppColors::forLabel(name))}};
    }
    return out;
}

// The figures for both tabs already exist, and spent_ decides whether the map carries "chart" or
// "bars". Without a usual pace the comparison is an empty text and comparisonUp is false.
QVariantMap HomeScreenViewModel::report() const {
    if (!loaded_) return {};
    QVariantMap out{{QStringLiteral("spent"), spent_},
                    {QStringLiteral("spentText"), money(page_.expense)},
                    {QStringLiteral("incomeText"), money(page_.income)},
                    {QStringLiteral("noRate"), page_.monthNoRate},
                    {QStringLiteral("comparison"),
                     report_.difference ? home::comparisonText(*report_.difference) : QString()},
                    {QStringLiteral("comparisonUp"), report_.difference && *report_.difference > 0}};
    // Only the chosen tab's content is written out.
    if (spent_) {
        // Each line has its own x values because a point without an actual amount is left out of
        // the actual line. It is not drawn as zero, which would make the line drop.
        QList<double> averageX, averageY, actualX, actualY;
        for (const TrendPoint& p : report_.points) {
            averageX << p.day;
            averageY << p.average;
            if (p.actual) {
                actualX << p.day;
                actualY << *p.actual;
            }
        }
        QVariantList bottom;
        for (int d : report_.labelDays)
            bottom << QVariantMap{{QStringLiteral("x"), d}, {QStringLiteral("text"), QString::number(d)}};
        // maxX is at least 1 even without points. A third of the top gives the grid step: 2300
        // gives about 767. The top is never below 1.15, so the step can't be 0.
        out.insert(QStringLiteral("chart"),
                   QVariantMap{{QStringLiteral("minX"), 1},
                               {QStringLiteral("maxX"), std::max<qsizetype>(1, report_.points.size())},
                               {QStringLiteral("maxY"), report_.top},
                               {QStringLiteral("gridStep"), report_.top / 3},
                               {QStringLiteral("bottom"), bottom},
                               {QStringLiteral("hidden"), hidden()},
                               {QStringLiteral("average"), QVariantMap{{QStringLiteral("xs"), numbers(averageX)},
                                                                       {QStringLiteral("ys"), numbers(averageY)}}},
                               {QStringLiteral("actual"), QVariantMap{{QStringLiteral("xs"), numbers(actualX)},
                                                                      {QStringLiteral("ys"), numbers(actualY)}}}});
    } else {
        // The position carries meaning: the first two are income and the last two spending, and
        // the odd ones are last month. The labels and the colours below follow the same order, so
        // a reordering has to touch all three.
        const double values[4] = {page_.income, report_.incomeLast, page_.expense, report_.expenseLast};
        const char* labels[4] = {"Income this month", "Income last month", "Spent this month", "Spent last month"};
        // Bars are measured against the largest value: 50000, 40000, 30000 and 20000 give 100, 80,
        // 60 and 40 percent. Starting at 1 avoids dividing by zero when all four are 0.
        double scale = 1;
        for (double v : values) scale = std::max(scale, v);
        QVariantList bars;
        for (int i = 0; i < 4; ++i) {
            QColor colour = QColor::fromRgba(i < 2 ? AppColors::brand : AppColors::red);
            // Last month's bars keep the colour of their kind at 45 percent opacity, so each pair
            // reads as belonging together.
            if (i % 2) colour.setAlphaF(0.45f);
            bars << QVariantMap{{QStringLiteral("label"), QString::fromLatin1(labels[i])},
                                {QStringLiteral("value"), money(values[i])},
                                {QStringLiteral("percent"), values[i] / scale * 100.0},
                                {QStringLiteral("color"), colour}};
        }
        out.insert(QStringLiteral("bars"), bars);
    }
    return out;
}

// Amounts leave here as raw numbers with their currency and not as finished text, unlike most
// other cards. The row's position in this list is the index that openRecent expects.
QVariantList HomeScreenViewModel::recent() const {
    QVariantList out;
    for (const home::RecentRow& r : recent_)
        out << QVariantMap{{QStringLiteral("title"), r.title},    {QStringLiteral("subtitle"), r.subtitle},
                           {QStringLiteral("amount"), r.amount},  {QStringLiteral("note"), r.walletName},
                           {QStringLiteral("currency"), r.currency},
                           {QStringLiteral("emoji"), orNull(r.emoji)}, {QStringLiteral("color"), orNull(r.color)},
                           {QStringLiteral("label"), orNull(r.label)}};
    return out;
}

// The amount and its currency travel as separate values, taken apart from the row's Money.
QVariantList HomeScreenViewModel::upcoming() const {
    QVariantList out;
    for (const home::UpcomingRow& r : upcoming_)
        out << QVariantMap{{QStringLiteral("title"), r.title},
                           {QStringLiteral("subtitle"), r.subtitle},
                           {QStringLiteral("overdue"), r.overdue},
                           {QStringLiteral("amount"), r.amount.amount},
                           {QStringLiteral("currency"), r.amount.currency},
                           {QStringLiteral("emoji"), r.emoji},
                           {QStringLiteral("color"), orNull(r.color)},
                           {QStringLiteral("label"), r.label}};
    return out;
}

// Amounts are in the display currency because topRows received the conversion. "tappable" follows
// the same condition that openTop checks, so a row that looks dead also does nothing.
QVariantMap HomeScreenViewModel::top() const {
    QVariantList rows;
    for (const home::TopRow& r : top_)
        rows << QVariantMap{{QStringLiteral("title"), r.title},
                            {QStringLiteral("subtitle"), money(r.amount)},
                            {QStringLiteral("percent"), home::percentText(r.percent)},
                            {QStringLiteral("emoji"), orNull(r.emoji)},
                            {QStringLiteral("color"), orNull(r.color)},
                            {QStringLiteral("label"), r.label},
                            {QStringLiteral("tappable"), r.categoryId.has_value()}};
    return {{QStringLiteral("month"), month_}, {QStringLiteral("rows"), rows}};
}

// Each budget is written in its own currency through moneyIn, which also applies the hide-amounts
// switch.
QVariantList HomeScreenViewModel::budgets() const {
    QVariantList out;
    const auto written = [this](const Money& v) { return moneyIn(v.currency, v.amount); };
    for (const home::BudgetRow& r : budgets_) {
        bool over = false;
        // Has to run before the map is filled, because it also sets `over`. Text and flag then
        // come from one rounded difference and can't disagree.
        const QString left = home::budgetLeftText(r, written, &over);
        out << QVariantMap{{QStringLiteral("title"), r.title},      {QStringLiteral("leftText"), left},
                           {QStringLiteral("over"), over},          {QStringLiteral("percent"), r.percent},
                           {QStringLiteral("barColor"), budgetColor(r.percent)},
                           {QStringLiteral("emoji"), r.emoji},
                           {QStringLiteral("color"), orNull(r.color)},
                           {QStringLiteral("label"), r.label},
                           {QStringLiteral("noRate"), r.noRate}};
    }
    return out;
}

// The formatter passed to compareText is called before the function returns, so capturing this is
// enough. The ring holds percentages only and stays readable when amounts are hidden.
QVariantMap HomeScreenViewModel::insight() const {
    if (!loaded_) return {};
    return {{QStringLiteral("ringPercent"), insight_.ringPercent()},
            {QStringLiteral("ringText"), insight_.ringText()},
            {QStringLiteral("lower"), insight_.lower()},
            {QStringLiteral("pace"), money(insight_.pace) + QStringLiteral(" / day")},
            {QStringLiteral("compare"), insight_.compareText([this](double v) { return money(v); })},
            {QStringLiteral("hasChange"), insight_.change.has_value()}};
}

// Only a signal is needed, since both tabs' figures are stored and report() writes the chosen one
// when it is read.
void HomeScreenViewModel::chooseReport(bool spent) {
    if (spent == spent_) return;
    spent_ = spent;
    emit reportChanged();
}

// Unlike the report switch this needs new figures, because top_ holds one range at a time. Before
// the data is loaded the choice is just remembered and the first rebuild uses it.
void HomeScreenViewModel::chooseTopMonth(bool month) {
    if (month == month_) return;
    month_ = month;
    rebuildTop();
}

void HomeScreenViewModel::togglePrivacy() {
    if (ui_) ui_->privacy()->toggle();
}

// The task is handed to services_ to run by itself, so a tap returns at once and nothing here
// waits for the page to close.
void HomeScreenViewModel::open(const QUrl& url, const QVariantMap& properties, bool fullscreen) {
    if (!services_) return;
    services_->detach(services_->pages().openPage(url, properties, fullscreen));
}

void HomeScreenViewModel::openMessages() { open(page("MessagesScreen.qml")); }
void HomeScreenViewModel::openWallet(const QString& walletId) {
    open(WalletPages::detail, {{QStringLiteral("walletId"), walletId}});
}
void HomeScreenViewModel::openWallets() { open(WalletPages::list); }
void HomeScreenViewModel::addWallet() { open(WalletPages::editor); }
void HomeScreenViewModel::openReports() { open(page("ReportsScreen.qml")); }
void HomeScreenViewModel::openTransactions() { open(WalletPages::transactions); }

// The index comes from QML and may be older than the current list, so it is checked first. The
// negative test must precede the cast, which would turn -1 into a huge number.
void HomeScreenViewModel::openRecent(int row) {
    if (row < 0 || size_t(row) >= recent_.size()) return;
    open(WalletPages::transactionEditor, {{QStringLiteral("txn"), QVariant::fromValue(recent_[size_t(row)].txn.data())},
                                          {QStringLiteral("kind"), QStringLiteral("expense")}});
}

// The only page opened from here with the fullscreen flag. There is no transaction to pass, so the
// editor gets just the kind.
void HomeScreenViewModel::addTransaction() {
    open(WalletPages::transactionEditor, {{QStringLiteral("kind"), QStringLiteral("expense")}}, true);
}

void HomeScreenViewModel::openRecurring() { open(page("RecurringScreen.qml")); }

// Also stops at a row without a category, such as "Other", because the transactions page is opened
// with a category id and there would be none to give.
void HomeScreenViewModel::openTop(int row) {
    if (row < 0 || size_t(row) >= top_.size() || !top_[size_t(row)].categoryId) return;
    const home::TopRow& r = top_[size_t(row)];
    open(WalletPages::transactions, {{QStringLiteral("categoryId"), *r.categoryId}, {QStringLiteral("title"), r.title}});
}

void HomeScreenViewModel::openBudgets() { open(page("BudgetsScreen.qml")); }

// A second pull while a sync is running is dropped, so the indicator follows one run at a time.
void HomeScreenViewModel::refresh() {
    if (!services_ || refreshing_) return;
    services_->detach(_refresh());
}

// Sets refreshing_ through the callback as the sync reports its start and end, so refresh() and
// the page's indicator rely on the same flag.
QCoro::Task<> HomeScreenViewModel::_refresh() {
    // The page host may be gone by the time the sync ends. QPointer turns null in that case and
    // the toast is skipped, and nothing after the wait reads a member of this object.
    QPointer<PageHost> pages(&services_->pages());
    auto syncing = syncForRefresh(services_->sync(), this, [this](bool on) {
        refreshing_ = on;
        emit refreshingChanged();
    });
    const std::optional<QString> message = co_await syncing;
    // A sync that returns no message ends quietly.
    if (message && pages) pages->toast(*message);
}

} // namespace elmaro
