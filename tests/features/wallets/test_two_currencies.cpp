// An account of two currencies on every page that adds wallets: a KES till and a USD wallet, with the
// built-in rates (USD 1 = KES 129), checked against sums worked by hand; run in Nairobi and in London.
//
// By hand, December 2026 (the clock stands on the 15th):
//   Till (KES):  60,800 opening, -1,500 food on the 10th, +3,000 pay on the 11th       = KES 62,300
//   Dollars (USD): 100 opening, -20 food and +50 pay on the 10th                        = USD 130 = KES 16,770
//   total KES 79,070; inflow 3,000 + 6,450 = 9,450; outflow 1,500 + 2,580 = 4,080; net 5,370
//   the 10th: -1,500 - 2,580 + 6,450 = +2,370; the 11th: +3,000
//   in USD: 62,300 / 129 + 130 = 612.95; inflow 3,000 / 129 + 50 = 73.26

#include "data/finance/conversion.h"
#include "data/models/kind.h"
#include "features/home/home_screen_view_model.h"
#include "features/notices/notices_centre.h"
#include "features/reports/reports_screen_view_model.h"
#include "features/transactions/editor_fields.h"
#include "features/transactions/transactions_list_model.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "features/wallets/wallets_view_model.h"
#include "started_page.h"
#include "transactions/transaction_editor_fixture.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Each test builds its own instance, so a record or setting saved by one test isn't there for the
// next. The four strings hold sync ids, which the tests use to open a wallet's list, pick it in
// the editor or add further transactions.
struct TwoCurrencies : TransactionEditorFixture {
    QString till, dollars, food, pay;

    // The order matters: the demo records go first, then wallets and categories are added, because
    // each transaction is linked by the sync ids those calls return. Changing any amount or time
    // here moves the expected totals, day sums and row orders in every test below.
    TwoCurrencies() {
        // The demo's own records go, so every figure is one of ours.
        dropAll({Kind::wallets, Kind::transactions, Kind::transfers, Kind::budgets, Kind::recurring, Kind::debts});
        till = addWallet(60800, QStringLiteral("KES"), QStringLiteral("Till"));
        dollars = addWallet(100, QStringLiteral("USD"), QStringLiteral("Dollars"));
        food = addCategory(QStringLiteral("Zz food"), QStringLiteral("Expense"));
        pay = addCategory(QStringLiteral("Zz pay"), QStringLiteral("Income"));
        txn(till, food, -1500, "2026-12-10T10:00:00");
        txn(till, pay, 3000, "2026-12-11T10:00:00");
        txn(dollars, food, -20, "2026-12-10T10:30:00");
        txn(dollars, pay, 50, "2026-12-10T11:00:00");
    }
    // The amount is signed, negative for spending, and is a plain number in the wallet's own
    // currency: no currency is written on the record, so the pages have to find it through
    // walletSyncId. The date is given without a zone.
    void txn(const QString& wallet, const QString& category, double amount, const char* date) {
        OrderedJson m = OrderedJson::object();
        m["amount"] = amount;
        m["date"] = date;
        m["walletSyncId"] = wallet.toStdString();
        m["categorySyncId"] = category.toStdString();
        addTxn(m);
    }
    // Changes the display currency by saving a full copy of the current settings with only
    // baseCurrency replaced, so the other preferences survive. The wait lets the save finish
    // before a test opens its next page.
    void display(const char* code) {
        const Prefs prefs = set().prefs();
        OrderedJson copy = prefs.data().toJson();
        // An empty sync id is written as null, not as an empty string.
        if (prefs.syncId().isEmpty()) copy["syncId"] = nullptr;
        copy["baseCurrency"] = code;
        waitTask(data().save(Kind::settings, Record::fromJson(copy)));
    }
    // With no arguments the list covers every wallet; a walletId narrows it to one.
    std::unique_ptr<TransactionsScreenViewModel> list(TransactionsScreenArgs args = {}) {
        return std::make_unique<TransactionsScreenViewModel>(services(), ui(), std::move(args));
    }
};

// "label=text" for each summary line, with the note after a bar when there is one.
QStringList summary(const TransactionsScreenViewModel& vm) {
    QStringList out;
    for (const QVariant& v : vm.summaryLines()) {
        const QVariantMap line = v.toMap();
        // Dividers are skipped, so positions in the result count labelled lines only: 0 is the
        // opening balance, 1 the ending balance and 2 the inflow, which later tests read with
        // at(2).
        if (line.value("divider").toBool()) continue;
        QString s = line.value("label").toString() + "=" + line.value("text").toString();
        // A line without a note gets no bar, so an exact match on "Inflow=KES 9,450" also proves
        // that no note was shown.
        if (const QString note = line.value("note").toString(); !note.isEmpty()) s += "|" + note;
        out << s;
    }
    return out;
}

// The day headers' totals, newest first, and each row's own amount text.
QStringList dayTotals(const TransactionsListModel& rows) {
    QStringList out;
    QString last;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A total is taken only when the day differs from the row before, which relies on rows of
        // one day being adjacent. The four fixture rows run 11th, 10th, 10th, 10th and give two
        // totals; a day split in two would appear twice and fail the comparison.
        const QString day = rows.data(rows.index(r), TransactionsListModel::DayRole).toString();
        if (day == last) continue;
        last = day;
        out << rows.dayHeader(day).value("totalText").toString();
    }
    return out;
}
QStringList rowTexts(const TransactionsListModel& rows) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.data(rows.index(r), TransactionsListModel::AmountTextRole).toString();
    return out;
}

} // namespace

class TestTwoCurrencies : public QObject {
    Q_OBJECT
private slots:
    void walletsPage();
    void transactionsOfEveryWallet();
    void aUsdWalletsOwnList();
    void homeReportsAndNotices();
    void switchingTheDisplayCurrencyConvertsAndStoresNothing();
    void aCurrencyWithoutARateIsLeftOutAndSaid();
    void aTransferBetweenCurrenciesIsRefused();
};

void TestTwoCurrencies::walletsPage() {
    TwoCurrencies f;
    test::StartedPage<WalletsViewModel> vm(f.services(), f.ui());
    QCOMPARE(vm.totalText(), QStringLiteral("KES 79,070"));
    // An empty noRate means that no wallet was left out of the total.
    QCOMPARE(vm.figures().noRate, QString());
    QStringList rows;
    // Each row keeps its wallet's own currency; only the total is converted. The order is checked
    // too: Dollars comes first although it was added second and is worth less.
    for (const WalletRow& r : vm.figures().groups[0].rows) rows << r.name + " " + r.balanceText;
    QCOMPARE(rows, QStringList({"Dollars USD 130", "Till KES 62,300"}));
}

void TestTwoCurrencies::transactionsOfEveryWallet() {
    TwoCurrencies f;
    auto vm = f.list();
    // The opening balance converts the USD wallet as well: 60,800 + 100 x 129 = 73,700, and adding
    // the net 5,370 gives the ending 79,070.
    QCOMPARE(summary(*vm), QStringList({"Opening balance=KES 73,700", "Ending balance=KES 79,070",
                                        "Inflow=KES 9,450", "Outflow=-KES 4,080", "Net=KES 5,370"}));
    QCOMPARE(dayTotals(*vm->rows()), QStringList({"+KES 3,000", "+KES 2,370"}));
    // Each row in its own wallet's currency, newest first.
    QCOMPARE(rowTexts(*vm->rows()), QStringList({"+KES 3,000", "+USD 50", "-USD 20", "-KES 1,500"}));
    vm->toggleByCategory();
    QStringList sums;
    for (int r = 0; r < vm->groups()->rowCount(); ++r)
        sums << vm->groups()->data(vm->groups()->index(r), ByCategoryModel::SumTextRole).toString();
    // Each category adds up both wallets after conversion: food is -1,500 - 20 x 129 = -4,080, pay
    // is 3,000 + 50 x 129 = 9,450.
    QCOMPARE(sums, QStringList({"-KES 4,080", "+KES 9,450"}));
}

void TestTwoCurrencies::aUsdWalletsOwnList() {
    TwoCurrencies f;
    auto vm = f.list({.walletId = f.dollars});
    // For a single wallet the figures stay in its own currency, not the display currency, so no
    // rate enters these sums.
    QCOMPARE(summary(*vm), QStringList({"Opening balance=USD 100", "Ending balance=USD 130", "Inflow=USD 50",
                                        "Outflow=-USD 20", "Net=USD 30"}));
    QCOMPARE(dayTotals(*vm->rows()), QStringList({"+USD 30"}));
    QCOMPARE(rowTexts(*vm->rows()), QStringList({"+USD 50", "-USD 20"}));

    // The editor's amount is in the chosen wallet's currency.
    auto editor = f.editor(TransactionEditorFixture::Opening{std::nullopt, EntryKind::expense, f.dollars, f.food});
    QCOMPARE(editor->currencyCode(), QStringLiteral("USD"));
    // The currency must follow the selection in an editor that is already open, not just the
    // wallet it was opened with.
    editor->setSelectedWalletId(f.till);
    QCOMPARE(editor->currencyCode(), QStringLiteral("KES"));
}

void TestTwoCurrencies::homeReportsAndNotices() {
    TwoCurrencies f;
    // A budget over every wallet: 4,080 of 4,500 spent is 91%, which raises its notice.
    OrderedJson b = OrderedJson::object();
    b["amount"] = 4500;
    b["period"] = "Monthly";
    b["year"] = 2026;
    b["month"] = 12;
    b["startDate"] = "2026-12-01";
    // No wallet or category is set on the budget, so spending from both wallets counts towards it.
    // It is saved before the pages open.
    f.save(Kind::budgets, b);

    test::StartedPage<HomeScreenViewModel> home(f.services(), f.ui());
    QVERIFY(home.loaded());
    const QVariantMap balance = home.balance();
    QCOMPARE(balance.value("totalText").toString(), QStringLiteral("KES 79,070"));
    QCOMPARE(home.figures().income, 9450.0);
    QCOMPARE(home.figures().expense, 4080.0);
    QCOMPARE(home.budgets().first().toMap().value("leftText").toString(), QStringLiteral("KES 420 left"));
    QStringList captions;
    for (const QVariant& w : home.wallets()) captions << w.toMap().value("caption").toString();
    // The wallet captions and the recent entries stay in their own currencies beside the converted
    // total.
    QCOMPARE(captions, QStringList({"USD 130", "KES 62,300"}));
    QCOMPARE(home.recent().first().toMap().value("currency").toString(), QStringLiteral("KES"));
    QCOMPARE(home.recent().at(1).toMap().value("currency").toString(), QStringLiteral("USD"));

    test::StartedPage<ReportsScreenViewModel> reports(f.services(), f.ui());
    QCOMPARE(reports.incomeText(), QStringLiteral("KES 9,450"));
    QCOMPARE(reports.expenseText(), QStringLiteral("KES 4,080"));
    // Food from both wallets falls into one slice, so the first slice equals the whole expense.
    QCOMPARE(reports.figures().slices.front().amount, 4080.0);

    // The body stays empty when no budget notice was raised, and the prefix check then fails.
    QString body;
    for (const Notice& n : f.app->notices().notices.notices())
        if (n.id.startsWith(QLatin1String("budget:"))) body = n.body;
    QVERIFY(body.startsWith(QStringLiteral("KES 4,080 of KES 4,500")));

    // The featured wallet is the largest in value: USD 630 (KES 81,270) above the till's KES 62,300.
    QCOMPARE(balance.value("featured").toMap().value("name").toString(), QStringLiteral("Till"));
    // This lifts the dollar wallet from 130 to 630. Comparing bare numbers would still feature the
    // till, since 62,300 is more than 630; only the converted values change the winner.
    f.txn(f.dollars, f.pay, 500, "2026-12-12T10:00:00");
    test::StartedPage<HomeScreenViewModel> after(f.services(), f.ui());
    QCOMPARE(after.balance().value("featured").toMap().value("balance").toString(), QStringLiteral("USD 630"));
}

void TestTwoCurrencies::switchingTheDisplayCurrencyConvertsAndStoresNothing() {
    TwoCurrencies f;
    // The whole record is kept as text, so a change to any stored field of the till would show in
    // the later comparison.
    const QString before = QString::fromStdString(f.walletRecord(f.till).toJson().dump());
    f.display("USD");
    test::StartedPage<WalletsViewModel> wallets(f.services(), f.ui());
    QCOMPARE(wallets.totalText(), QStringLiteral("USD 612.95"));
    QCOMPARE(wallets.figures().groups[0].rows[1].name, QStringLiteral("Till"));
    QCOMPARE(wallets.figures().groups[0].rows[1].balanceText, QStringLiteral("KES 62,300"));
    auto vm = f.list();
    QCOMPARE(summary(*vm).at(2), QStringLiteral("Inflow=USD 73.26"));
    QCOMPARE(QString::fromStdString(f.walletRecord(f.till).toJson().dump()), before);
    // The stored amount is still -1,500 shillings, not the -11.63 it would be in dollars.
    QCOMPARE(f.transactionsOf(f.till).last().amount(), -1500.0);
    f.display("KES");
    test::StartedPage<WalletsViewModel> back(f.services(), f.ui());
    // The total comes back exactly. Converting the rounded USD 612.95 back would give 79,070.55
    // instead.
    QCOMPARE(back.totalText(), QStringLiteral("KES 79,070"));
}

void TestTwoCurrencies::aCurrencyWithoutARateIsLeftOutAndSaid() {
    TwoCurrencies f;
    const QString odd = f.addWallet(500, QStringLiteral("XYZ"), QStringLiteral("Odd"));
    // This is the newest entry, so it is row 0 and its day, the 11th, is the header that must
    // carry the note. Counted one to one, the inflow would be 9,520 and the wallet total 79,640.
    f.txn(odd, f.pay, 70, "2026-12-11T12:00:00");
    test::StartedPage<WalletsViewModel> wallets(f.services(), f.ui());
    QCOMPARE(wallets.totalText(), QStringLiteral("KES 79,070"));
    QCOMPARE(wallets.figures().noRate, QStringLiteral("No rate for XYZ: left out"));
    auto vm = f.list();
    QCOMPARE(summary(*vm).at(2), QStringLiteral("Inflow=KES 9,450|No rate for XYZ: left out"));
    QCOMPARE(vm->rows()->dayHeader(vm->rows()->data(vm->rows()->index(0), TransactionsListModel::DayRole).toString())
                 .value("noRate")
                 .toString(),
             QStringLiteral("No rate for XYZ: left out"));
    test::StartedPage<HomeScreenViewModel> home(f.services(), f.ui());
    QCOMPARE(home.balance().value("noRate").toString(), QStringLiteral("No rate for XYZ: left out"));
    QCOMPARE(home.figures().income, 9450.0);
}

void TestTwoCurrencies::aTransferBetweenCurrenciesIsRefused() {
    TwoCurrencies f;
    auto vm = f.editor(TransactionEditorFixture::Opening{std::nullopt, EntryKind::transfer, f.dollars, std::nullopt});
    QStringList to;
    for (const QVariant& item : EditorFields().walletItems(vm->toWallets())) to << item.toMap().value("text").toString();
    // The till is the only destination offered. Its text ends with the currency code, so the
    // mismatch can be seen before saving.
    QCOMPARE(to.size(), 1);
    QVERIFY2(to.first().endsWith(QStringLiteral("  Till \u00B7 KES")), qPrintable(to.first()));
    // Counted before the attempt, so the later comparison shows that no transfer was stored.
    const int transfers = f.count(Kind::transfers);
    vm->setAmount(QStringLiteral("100"));
    vm->setToWalletId(f.till);
    // Choosing a wallet in another currency is accepted; the refusal comes on saving.
    vm->_save();
    // Comparing the whole list proves there was exactly one message. The expected text comes from
    // the same helper, so the next check looks at its wording separately.
    QCOMPARE(f.toasts, QStringList{EditorFields::currenciesDiffer(QStringLiteral("USD"), QStringLiteral("KES"))});
    QVERIFY(f.toasts.first().contains(QStringLiteral("as an expense")));
    // A refused save must also end the saving state.
    QVERIFY(!vm->saving());
    QCOMPARE(f.count(Kind::transfers), transfers);
    test::StartedPage<WalletsViewModel> wallets(f.services(), f.ui());
    // Had 100 left the dollars and reached the till unconverted, the total would be 79,070 -
    // 12,900 + 100 = 66,270.
    QCOMPARE(wallets.totalText(), QStringLiteral("KES 79,070"));
}

// Supplies main, which runs the private slots as tests. The moc include has to follow because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestTwoCurrencies)
#include "test_two_currencies.moc"
