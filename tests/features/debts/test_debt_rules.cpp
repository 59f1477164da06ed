// The debts pages' rules on snapshots built from JSON, the clock standing on 15 December 2026 at noon:
// which debts are open, the page's sorts and totals, the tiles' due lines, the fact rows' interest and
// plan texts, the payment sheet's proposal, wallet, date and settling rule, and the editor's starting
// fields and saved map with the delete list of a debt and its payments.

#include "budget_sets.h"
#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"
#include "features/debts/debt_editor_state.h"
#include "features/debts/debt_editor_view_model.h"
#include "features/debts/debt_payment_draft.h"
#include "features/debts/debt_rules.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The data sets here share this clock, and the expected texts lean on it: 15 December is "due
// today", 14 December is overdue, and an untouched date is saved as 2026-12-15T12:00:00. Moving it
// breaks those rows.
const auto standing = std::make_shared<FixedClock>(2026, 12, 15);

// Rows are often built from constData() of a QByteArray; callers keep that array in a named local
// so the bytes outlive this call.
DataSet::Ptr setOf(const std::vector<BudgetRow>& rows) { return budgetSet(standing, rows); }

// The iterator is read without a check against the end, so the id must belong to a debt in the
// set. The debt is returned by value and does not hang on the iterator.
Debt debtOf(const DataSet& set, const QString& id) { return set.debtById().constFind(id).value(); }

// Keeps the list's order, so comparing the result checks the sorting as well as the members.
QStringList names(const QList<Debt>& debts) {
    QStringList out;
    for (const Debt& d : debts) out << d.name();
    return out;
}

// Tells a key stored as null from a key that is not there, which matters because a saved map
// writes null for a cleared field. Numbers keep their written form: a stored 2000 reads "2000"
// while one saved from a double reads "2000.0", so a test can see whether a number was rewritten.
QString text(const Record& r, const char* key) {
    const JsonField f = r.field(key);
    if (f.type == JsonField::Type::Null) return QStringLiteral("null");
    return f.isMissing() ? QStringLiteral("<absent>") : QString::fromStdString(f.textForm());
}

// Two formatters that are easy to tell apart: the first gives two decimals, the second rounds to
// whole units behind a "~". An expected text thus also proves which one the rule picked, as in
// "2000.00 a month" against "of ~100".
const DebtMoney plain{[](const Money& v) { return QString::number(v.amount, 'f', 2); },
                      [](const Money& v) { return QStringLiteral("~") + QString::number(v.amount, 'f', 0); }};
} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH finds the columns by name and type, so both must change together. Tests build their own
// sets and share nothing that changes.
class TestDebtRules : public QObject {
    Q_OBJECT
private slots:
    void isOpen_data();
    void isOpen();
    void sortsAndTotalsWhateverIsShown();
    void tileLine_data();
    void tileLine();
    void interestAndPlanTexts_data();
    void interestAndPlanTexts();
    void proposal_data();
    void proposal();
    void settlingThreshold_data();
    void settlingThreshold();
    void sheetWalletAndDate();
    void deletedSettlingPaymentLeavesTheFlag();
    void editorStartValues();
    void editorSaves_data();
    void editorSaves();
    void editorRefusesAMonthlyThatIsNoNumber();
    void deleteListHoldsThePaymentsThenTheDebt();
};

// The payments column is a comma-separated list of amounts. The percentage is what was paid over
// the debt's amount and is not capped: 1200 paid on 1000 gives 120.
void TestDebtRules::isOpen_data() {
    QTest::addColumn<QString>("debt");
    QTest::addColumn<QString>("payments");
    QTest::addColumn<bool>("open");
    QTest::addColumn<double>("percent");
    QTest::newRow("part paid") << "{'syncId':'d','amount':1000}" << "300" << true << 30.0;
    QTest::newRow("settled with money left") << "{'syncId':'d','amount':1000,'isSettled':true}" << "300" << false << 30.0;
    // 600 + 400 covers the 1000, so the debt closes through its payments alone, without the flag.
    QTest::newRow("paid without the flag") << "{'syncId':'d','amount':1000}" << "600,400" << false << 100.0;
    QTest::newRow("overpaid") << "{'syncId':'d','amount':1000}" << "1200" << false << 120.0;
    // With an amount of 0 nothing remains, so the debt is not open, and the percentage is 0 rather
    // than the result of a division by zero.
    QTest::newRow("amount 0") << "{'syncId':'d','amount':0}" << "" << false << 0.0;
    // The text 'true' has to count like the boolean: with no payments here, the flag is the one
    // thing that can close this debt.
    QTest::newRow("settled flag as text") << "{'syncId':'d','amount':1000,'isSettled':'true'}" << "" << false << 0.0;
}

void TestDebtRules::isOpen() {
    QFETCH(QString, debt);
    QFETCH(QString, payments);
    QFETCH(bool, open);
    QFETCH(double, percent);
    std::vector<QByteArray> texts{debt.toUtf8()};
    int n = 0;
    // SkipEmptyParts turns an empty column into no payments instead of one payment without an
    // amount. For "600,400" the loop makes p1 of 600 on 1 December and p2 of 400 on 2 December;
    // the day is a 0 and one digit, so a row can hold up to nine payments.
    for (const QString& amount : payments.split(QLatin1Char(','), Qt::SkipEmptyParts))
        texts.push_back(QStringLiteral("{'syncId':'p%1','debtSyncId':'d','amount':%2,'date':'2026-12-0%1'}")
                            .arg(++n).arg(amount).toUtf8());
    // A deleted payment never counts.
    std::vector<StoredRecord> stored;
    // The records are put together by hand because one of them has to be marked as deleted. The
    // first text is the debt, and the payments start at index 1.
    stored.push_back({Kind::debts, recordOf(texts[0].constData()), {}, false, false});
    for (size_t i = 1; i < texts.size(); ++i) stored.push_back({Kind::debtPayments, recordOf(texts[i].constData()), {}, false, false});
    // The fourth value marks this payment as deleted. Its 5000 is large enough to show up if it
    // were counted: "part paid" would then read 530 percent and be closed.
    stored.push_back({Kind::debtPayments, recordOf("{'syncId':'gone','debtSyncId':'d','amount':5000}"), {}, true, false});
    const DataSet::Ptr set = DataSet::fromRecords(std::move(stored), standing);
    const Debt d = debtOf(*set, QStringLiteral("d"));
    QCOMPARE(DebtRules::isOpen(*set, d), open);
    QCOMPARE(DebtRules::figures(*DebtSums::of(*set), d).percent, percent);
    // The sums gathered for the whole set and the sum worked out for one debt must agree, or two
    // places could show different figures for the same debt.
    QCOMPARE(DebtSums::of(*set)->paid(QStringLiteral("d")), FinanceMath::debtPaid(*set, d));
}

// Covers both sides of the page in one set. Debts with a due date come first, earliest first, and
// the undated ones follow; a debt is listed as settled when it is flagged or when its payments
// cover it.
void TestDebtRules::sortsAndTotalsWhateverIsShown() {
    // A row without a type counts as borrowed. The payment p1 covers all of g, which has no flag,
    // while p2 leaves 200 - 50.5 = 149.5 of b.
    const DataSet::Ptr set = setOf({
        {Kind::debts, "{'syncId':'a','name':'Undated A','amount':100}"},
        {Kind::debts, "{'syncId':'b','name':'March','amount':200,'dueDate':'2027-03-01'}"},
        {Kind::debts, "{'syncId':'c','name':'Undated C','amount':300}"},
        {Kind::debts, "{'syncId':'d','name':'January','amount':400,'dueDate':'2027-01-10'}"},
        {Kind::debts, "{'syncId':'e','name':'January too','amount':500,'dueDate':'2027-01-10T08:00:00'}"},
        {Kind::debts, "{'syncId':'f','name':'Marked','amount':600,'isSettled':true}"},
        {Kind::debts, "{'syncId':'g','name':'Paid up','amount':50}"},
        {Kind::debts, "{'syncId':'h','name':'Lent one','type':'Lent','amount':1000.25}"},
        {Kind::debts, "{'syncId':'i','name':'Lent two','type':'Lent','amount':99.5,'dueDate':'2026-12-01'}"},
        {Kind::debts, "{'syncId':'j','name':'Lent settled','type':'Lent','amount':70,'isSettled':true}"},
        {Kind::debtPayments, "{'syncId':'p1','debtSyncId':'g','amount':50,'date':'2026-12-01'}"},
        {Kind::debtPayments, "{'syncId':'p2','debtSyncId':'b','amount':50.5,'date':'2026-12-02'}"},
    });
    // The second argument picks the side that is listed: false for borrowed, true for lent.
    const DebtLists borrowed = DebtLists::of(*set, false, Conversion(*set, Lookups()));
    QCOMPARE(names(borrowed.open),
             (QStringList{"January", "January too", "March", "Undated A", "Undated C"}));
    QCOMPARE(names(borrowed.settled), (QStringList{"Marked", "Paid up"}));
    const DebtLists lent = DebtLists::of(*set, true, Conversion(*set, Lookups()));
    // "Lent two" was due on 1 December, before the clock's day, yet it stays among the open debts
    // and comes ahead of the undated one.
    QCOMPARE(names(lent.open), (QStringList{"Lent two", "Lent one"}));
    QCOMPARE(names(lent.settled), (QStringList{"Lent settled"}));
    // Both totals cover every open debt of their side, whichever side is listed.
    for (const DebtLists* l : {&borrowed, &lent}) {
        // What counts is the remainder, not the amount, so b adds 149.5 and the sum is 1449.5. The
        // flagged f and the paid-up g add nothing.
        QCOMPARE(l->youOwe.amount, 100 + 149.5 + 300 + 400 + 500);
        // 1099.75: the settled 70 is left out.
        QCOMPARE(l->owedToYou.amount, 1000.25 + 99.5);
    }
}

// The test adds a payment of 40 to the debt of each row. The line joins the person's name and the
// due text, and "Overdue" needs both a day before today and a debt that is still open.
void TestDebtRules::tileLine_data() {
    QTest::addColumn<QString>("debt");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<QString>("initials");
    QTest::newRow("due today") << "{'syncId':'d','name':'Car loan','amount':100,'dueDate':'2026-12-15'}"
                               << "Due 15 Dec 2026" << false << "CL";
    // With a person found, the initials come from the person, so they are AW and not the CL of
    // "Car loan".
    QTest::newRow("due yesterday") << "{'syncId':'d','name':'Car loan','amount':100,'dueDate':'2026-12-14','personSyncId':'ann'}"
                                   << "Ann Wanjiru \u00B7 Overdue 14 Dec 2026" << true << "AW";
    // The flag stops the overdue wording. The debt has no name either, so its initial comes from
    // the fallback name "Debt".
    QTest::newRow("yesterday, marked settled")
        << "{'syncId':'d','amount':100,'dueDate':'2026-12-14','isSettled':true}" << "Due 14 Dec 2026" << false << "D";
    // The 40 paid covers the whole amount of 40, so a past due day is no longer overdue even
    // without the flag.
    QTest::newRow("yesterday, paid up") << "{'syncId':'d','amount':40,'dueDate':'2026-12-14'}" << "Due 14 Dec 2026" << false << "D";
    // A person who is in the set but has no name is shown as "Person", and the initial follows
    // that word rather than the debt's name.
    QTest::newRow("no due date, nameless person")
        << "{'syncId':'d','name':'Loan','amount':100,'personSyncId':'anon'}" << "Person" << false << "P";
    // An id that finds no person adds nothing to the line, and the initials fall back to the
    // debt's own name.
    QTest::newRow("a person who is gone") << "{'syncId':'d','name':'Old loan','amount':100,'personSyncId':'gone'}"
                                          << "" << false << "OL";
}

void TestDebtRules::tileLine() {
    QFETCH(QString, debt);
    QFETCH(QString, line);
    QFETCH(bool, overdue);
    QFETCH(QString, initials);
    const QByteArray json = debt.toUtf8();
    const DataSet::Ptr set =
        setOf({{Kind::debts, json.constData()},
               {Kind::people, "{'syncId':'ann','name':'Ann Wanjiru'}"},
               {Kind::people, "{'syncId':'anon'}"},
               {Kind::debtPayments, "{'syncId':'p','debtSyncId':'d','amount':40,'date':'2026-12-01'}"}});
    const DebtTileText t = DebtRules::tile(*set, *DebtSums::of(*set), debtOf(*set, QStringLiteral("d")),
                                           Conversion(*set, Lookups()), plain);
    QCOMPARE(t.line, line);
    QCOMPARE(t.overdue, overdue);
    QCOMPARE(t.initials, initials);
    // The expected amount is read from the row's own JSON by a plain text search, which suits the
    // two amounts used here, 40 and 100. A row with another amount needs this line changed too.
    QCOMPARE(t.ofText, QStringLiteral("of ~") + (json.contains("'amount':40") ? "40" : "100"));
}

// A fact is written as its first and second text with a bar between them. The number of payments
// is what remains divided by the monthly repayment, rounded up: 6000 / 2000 gives 3.
void TestDebtRules::interestAndPlanTexts_data() {
    QTest::addColumn<QString>("debt");
    QTest::addColumn<QStringList>("facts"); // first | second, in order
    QTest::newRow("whole rate, plural plan")
        << "{'syncId':'d','amount':6000,'interestRate':12,'budgetedRepayment':2000}"
        << QStringList{"12.0% interest|", "2000.00 a month|About 3 more payments"};
    QTest::newRow("rate with a fraction, one payment left")
        << "{'syncId':'d','amount':2000,'interestRate':12.5,'budgetedRepayment':2000}"
        << QStringList{"12.5% interest|", "2000.00 a month|About 1 more payment"};
    // 2000.01 / 1000 is a little over 2, and the last cent needs a payment of its own, hence 3.
    QTest::newRow("a cent over rounds up")
        << "{'syncId':'d','amount':2000.01,'interestRate':0.1,'budgetedRepayment':1000}"
        << QStringList{"0.1% interest|", "1000.00 a month|About 3 more payments"};
    // In cents this is 96657 / 3333 = 29 exactly. Rounding up a quotient of doubles could give 30
    // if it landed a hair above 29. Without a rate there is no interest row.
    QTest::newRow("counted in whole cents")
        << "{'syncId':'d','amount':966.57,'budgetedRepayment':33.33}"
        << QStringList{"33.33 a month|About 29 more payments"};
    // The count is the amount in cents, far beyond what a 32-bit integer holds, and it must come
    // out exact and grouped.
    QTest::newRow("the largest amount a cent at a time")
        << "{'syncId':'d','amount':999999999999.99,'budgetedRepayment':0.01}"
        << QStringList{"0.01 a month|About 99,999,999,999,999 more payments"};
    QTest::newRow("nothing remains: no plan") << "{'syncId':'d','amount':500,'budgetedRepayment':100}" << QStringList{};
    // Fixes the order of the rows: person, start, due day, wallet, note. The wallet has no name
    // and shows as "Wallet"; the due day is the clock's own day, hence "Today".
    QTest::newRow("every row") << "{'syncId':'d','amount':900,'personSyncId':'ann','date':'2026-10-01T09:30:00',"
                                  "'dueDate':'2026-12-15','walletSyncId':'w','note':'For the fees'}"
                               << QStringList{"Ann|+254 712 345 678", "Since 1 Oct 2026|", "Due 15 Dec 2026|Today",
                                              "Wallet|", "For the fees|"};
}

void TestDebtRules::interestAndPlanTexts() {
    QFETCH(QString, debt);
    QFETCH(QStringList, facts);
    const QByteArray json = debt.toUtf8();
    // The row with an amount of 500 gets a payment of 500, so nothing remains. The others get a
    // payment on the debt 'x', which is not in the set, so their full amount must remain.
    const bool paidUp = json.contains("'amount':500");
    const DataSet::Ptr set = setOf({{Kind::debts, json.constData()},
                                    {Kind::people, "{'syncId':'ann','name':'Ann','phone':'254712345678'}"},
                                    {Kind::wallets, "{'syncId':'w'}"},
                                    {Kind::debtPayments, paidUp ? "{'syncId':'p','debtSyncId':'d','amount':500}"
                                                                : "{'syncId':'p','debtSyncId':'x','amount':1}"}});
    QStringList got;
    for (const DebtFact& f : DebtRules::facts(*set, *DebtSums::of(*set), debtOf(*set, QStringLiteral("d")),
                                              Conversion(*set, Lookups()), plain))
        got << f.first + QLatin1Char('|') + f.second;
    QCOMPARE(got, facts);
}

// The proposal is the smaller of the monthly repayment and what remains, and a repayment of 0
// counts as no plan. Whole amounts are written without decimals, others with two: 6000 - 500
// leaves 5500, so "2000" is proposed, while 2000 - 765.6 under a repayment of 1500 gives
// "1234.40".
void TestDebtRules::proposal_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("monthly");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("repayment below what remains") << 6000.0 << 500.0 << 2000.0 << "2000";
    QTest::newRow("what remains below the repayment") << 1500.0 << 0.0 << 2000.0 << "1500";
    QTest::newRow("cents kept, not rounded up") << 1234.56 << 0.0 << 0.0 << "1234.56";
    QTest::newRow("cents kept, not rounded down") << 1234.40 << 0.0 << 0.0 << "1234.40";
    QTest::newRow("a remainder with cents under the repayment") << 2000.0 << 765.6 << 1500.0 << "1234.40";
}

void TestDebtRules::proposal() {
    QFETCH(double, amount);
    QFETCH(double, paid);
    QFETCH(double, monthly);
    QFETCH(QString, proposed);
    // arg writes a double with six significant digits by default. The amounts here fit, 1234.56
    // being the longest; a longer one would be rounded before it reached the set.
    const QByteArray debt = QStringLiteral("{'syncId':'d','amount':%1,'budgetedRepayment':%2}").arg(amount).arg(monthly).toUtf8();
    const QByteArray payment = QStringLiteral("{'syncId':'p','debtSyncId':'d','amount':%1}").arg(paid).toUtf8();
    const DataSet::Ptr set = setOf({{Kind::debts, debt.constData()}, {Kind::debtPayments, payment.constData()}});
    const Debt d = debtOf(*set, QStringLiteral("d"));
    const DebtPaymentDraft draft = DebtPaymentDraft::of(*set, d);
    QCOMPARE(draft.amount, proposed);
    // Recorded unchanged, a proposal of all that remains settles the debt and never pays more.
    const auto written = std::get<DebtPaymentWrite>(draft.written(d));
    // Half a cent of tolerance absorbs the error of subtracting doubles. A proposal of 2000 with
    // 5500 remaining does not settle; 1500 against 1500 does.
    QCOMPARE(written.settles, *Fmt::evaluate(proposed) >= draft.remaining - 0.005);
    QVERIFY(written.amount <= draft.remaining);
}

void TestDebtRules::settlingThreshold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("settles");
    QTest::newRow("a cent short") << "1234.39" << "" << false;
    QTest::newRow("exactly what remains") << "1234.40" << "" << true;
    QTest::newRow("more than remains") << "1,300" << "" << true;
    QTest::newRow("an expression") << "1000+234.4" << "" << true;
    QTest::newRow("zero") << "0" << "Enter an amount." << false;
    QTest::newRow("negative") << "-5" << "Enter an amount." << false;
    QTest::newRow("not a number") << "abc" << "Enter an amount." << false;
    QTest::newRow("empty") << "" << "Enter an amount." << false;
    // One cent above 999,999,999,999.99, so it gets the message about the largest amount and not
    // the one for a missing amount.
    QTest::newRow("above the largest") << "1000000000000" << largestAmountMessage() << false;
}

void TestDebtRules::settlingThreshold() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(bool, settles);
    const DataSet::Ptr set = setOf({{Kind::debts, "{'syncId':'d','name':'Car','amount':2000,'extra':'kept'}"},
                                    {Kind::debtPayments, "{'syncId':'p','debtSyncId':'d','amount':765.6}"}});
    const Debt d = debtOf(*set, QStringLiteral("d"));
    DebtPaymentDraft draft = DebtPaymentDraft::of(*set, d);
    QCOMPARE(draft.remaining, 1234.40);
    draft.amount = typed;
    draft.note = QStringLiteral("  cash  ");
    const auto result = draft.written(d);
    // The result holds either a refusal text or a write. For a refused row there is no write to
    // look at, so the settles column goes unread.
    if (!refusal.isEmpty()) {
        QCOMPARE(std::get<QString>(result), refusal);
        return;
    }
    const auto& w = std::get<DebtPaymentWrite>(result);
    QCOMPARE(w.settles, settles);
    // The payment comes first, and the debt follows only when it is settled. QCOMPARE leaves the
    // function when it fails, so the second entry is not read from a list that is too short.
    QCOMPARE(w.changes.size(), settles ? size_t(2) : size_t(1));
    QCOMPARE(w.changes[0].kind, Kind::debtPayments);
    QCOMPARE(text(w.changes[0].data, "debtSyncId"), QStringLiteral("d"));
    QCOMPARE(text(w.changes[0].data, "note"), QStringLiteral("cash"));
    // Neither the debt nor any settings name a wallet here, so the payment is saved with an
    // explicit null.
    QCOMPARE(text(w.changes[0].data, "walletSyncId"), QStringLiteral("null"));
    if (settles) {
        QCOMPARE(w.changes[1].kind, Kind::debts);
        QCOMPARE(text(w.changes[1].data, "isSettled"), QStringLiteral("true"));
        // Settling writes the debt's whole map back with the flag set: a key these rules do not
        // know survives, and the amount keeps its stored form "2000".
        QCOMPARE(text(w.changes[1].data, "extra"), QStringLiteral("kept"));
        QCOMPARE(text(w.changes[1].data, "amount"), QStringLiteral("2000"));
    }
}

void TestDebtRules::sheetWalletAndDate() {
    const DataSet::Ptr set = setOf({{Kind::debts, "{'syncId':'own','amount':100,'walletSyncId':'gone'}"},
                                    {Kind::debts, "{'syncId':'none','amount':100}"},
                                    {Kind::wallets, "{'syncId':'w1','name':'Cash'}"},
                                    {Kind::settings, "{'syncId':'s','defaultWalletSyncId':'w1'}"}});
    // The debt's own wallet is offered even when it is gone; without one, the default wallet.
    DebtPaymentDraft own = DebtPaymentDraft::of(*set, debtOf(*set, QStringLiteral("own")));
    // No wallet with this id is in the set; the draft keeps the id and does not replace it with
    // the default.
    QCOMPARE(own.wallet, std::optional<QString>(QStringLiteral("gone")));
    DebtPaymentDraft fallback = DebtPaymentDraft::of(*set, debtOf(*set, QStringLiteral("none")));
    QCOMPARE(fallback.wallet, std::optional<QString>(QStringLiteral("w1")));
    // Untouched, the date is the moment the sheet opened; a picked day is that day at midnight; a
    // dismissed picker keeps the date.
    QCOMPARE(text(std::get<DebtPaymentWrite>(own.written(debtOf(*set, QStringLiteral("own")))).changes[0].data, "date"),
             QStringLiteral("2026-12-15T12:00:00"));
    // An invalid date stands for a picker closed without a choice. The untouched draft was written
    // before this point because pickDay changes the draft itself.
    own.pickDay(QDate());
    QCOMPARE(own.date, standing->now());
    own.pickDay(QDate(2026, 11, 3));
    const auto w = std::get<DebtPaymentWrite>(own.written(debtOf(*set, QStringLiteral("own"))));
    // Picking a day drops the time of day, so noon does not carry over to 3 November.
    QCOMPARE(text(w.changes[0].data, "date"), QStringLiteral("2026-11-03T00:00:00"));
    QCOMPARE(text(w.changes[0].data, "walletSyncId"), QStringLiteral("gone"));
}

void TestDebtRules::deletedSettlingPaymentLeavesTheFlag() {
    const DataSet::Ptr paid = setOf({{Kind::debts, "{'syncId':'d','amount':1500,'isSettled':true}"},
                                     {Kind::debtPayments, "{'syncId':'p','debtSyncId':'d','amount':1500}"}});
    // Removes the payment by its key and gives a new set. The earlier one stays as it was, which
    // the check of its remaining 0 below relies on.
    const DataSet::Ptr after = paid->withRecords({}, {{Kind::debtPayments, QStringLiteral("p")}});
    const Debt d = debtOf(*after, QStringLiteral("d"));
    QCOMPARE(DebtRules::figures(*DebtSums::of(*after), d).remaining, 1500.0);
    QCOMPARE(DebtRules::figures(*DebtSums::of(*paid), d).remaining, 0.0);
    // The full 1500 remains again, but the stored flag alone keeps the debt closed. Removing a
    // payment does not reopen a debt.
    QVERIFY(!DebtRules::isOpen(*after, d));
    QCOMPARE(names(DebtLists::of(*after, false, Conversion(*after, Lookups())).settled), QStringList{"Debt"});
}

// The editor starts from texts, not numbers: amounts with cents get two decimals (500.5 becomes
// "500.50") and a whole rate keeps one (12 becomes "12.0"). The first debt has no name or wallet,
// so it starts with "Debt" and the default wallet; its person is kept although no such person is
// in the set.
void TestDebtRules::editorStartValues() {
    const DataSet::Ptr set = setOf({{Kind::debts, "{'syncId':'d','type':'Lent','amount':1234.56,'budgetedRepayment':500.5,"
                                                  "'interestRate':12,'date':'2026-03-04T10:20:30','dueDate':'2027-01-31',"
                                                  "'personSyncId':'gone','note':'n','isSettled':true}"},
                                    {Kind::debts, "{'syncId':'e','amount':100,'interestRate':0.1,'date':'not a date'}"},
                                    {Kind::settings, "{'syncId':'s','defaultWalletSyncId':'w1'}"}});
    const DebtEditorState s = DebtEditorState::forDebt(*set, debtOf(*set, QStringLiteral("d")));
    QCOMPARE(s._lent, true);
    QCOMPARE(s._amount, QStringLiteral("1234.56"));
    QCOMPARE(s._monthly, QStringLiteral("500.50"));
    QCOMPARE(s._interest, QStringLiteral("12.0"));
    QCOMPARE(s._name, QStringLiteral("Debt"));
    QCOMPARE(s._person, std::optional<QString>(QStringLiteral("gone")));
    QCOMPARE(s._wallet, std::optional<QString>(QStringLiteral("w1")));
    QCOMPARE(s._date, QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    QCOMPARE(s._due, std::optional<QDate>(QDate(2027, 1, 31)));
    QCOMPARE(s._note, QStringLiteral("n"));
    QCOMPARE(s._settled, true);
    const DebtEditorState e = DebtEditorState::forDebt(*set, debtOf(*set, QStringLiteral("e")));
    QCOMPARE(e._interest, QStringLiteral("0.1"));
    // With no repayment stored the field starts empty rather than showing a zero.
    QCOMPARE(e._monthly, QString());
    // A stored date that cannot be read falls back to the clock's moment.
    QCOMPARE(e._date, standing->now());
    const DebtEditorState n = DebtEditorState::forNew(*set, true);
    QCOMPARE(n._wallet, std::optional<QString>(QStringLiteral("w1")));
    QCOMPARE(n._amount, QString());
    QCOMPARE(n._date, standing->now());
}

// A monthly repayment typed as text is refused, not saved as none; left empty it is none.
void TestDebtRules::editorRefusesAMonthlyThatIsNoNumber() {
    const DataSet::Ptr set = setOf({{Kind::settings, "{'syncId':'s'}"}});
    DebtEditorState s = DebtEditorState::forNew(*set, false);
    // A valid amount, so that the refusal below can come only from the monthly field.
    s._amount = QStringLiteral("100");
    s._monthly = QStringLiteral("ten a month");
    // The second argument is the stored map of the debt being edited; std::nullopt means a new
    // debt.
    QCOMPARE(std::get<QString>(s.saved(*set, std::nullopt)), DebtEditorState::monthlyNotNumber);
    s._monthly = QString();
    QCOMPARE(std::get<Record>(s.saved(*set, std::nullopt)).field("budgetedRepayment").number, 0.0);
}

// The name is the trimmed description, else the person's name, else "Loan" for lent and "Debt" for
// borrowed. A rate that is not a plain decimal number, such as "12,5", "12%" or "1e2", is saved as
// 0.0 and not refused, unlike the monthly repayment.
void TestDebtRules::editorSaves_data() {
    QTest::addColumn<bool>("lent");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rate");
    QTest::newRow("lent, nobody") << true << "" << "" << "12.5" << "Loan" << "12.5";
    QTest::newRow("borrowed, nobody") << false << "  " << "" << " 7 " << "Debt" << "7.0";
    QTest::newRow("the person's name") << false << "" << "ann" << "12,5" << "Ann" << "0.0";
    QTest::newRow("a nameless person") << true << "" << "anon" << "12%" << "Person" << "0.0";
    // The id is saved even though it finds nobody, while the name falls back as if no person were
    // set.
    QTest::newRow("a missing person is kept") << true << "" << "gone" << "" << "Loan" << "0.0";
    QTest::newRow("the description trimmed") << false << " HELB loan " << "ann" << "1e2" << "HELB loan" << "0.0";
}

void TestDebtRules::editorSaves() {
    QFETCH(bool, lent);
    QFETCH(QString, description);
    QFETCH(QString, person);
    QFETCH(QString, interest);
    QFETCH(QString, name);
    QFETCH(QString, rate);
    const DataSet::Ptr set = setOf({{Kind::people, "{'syncId':'ann','name':'Ann'}"}, {Kind::people, "{'syncId':'anon'}"}});
    DebtEditorState s = DebtEditorState::forNew(*set, lent);
    s._amount = QStringLiteral("2,000");
    s._name = description;
    if (!person.isEmpty()) s._person = person;
    s._interest = interest;
    // Amount fields take expressions: 1,000/4 is saved as 250.0.
    s._monthly = QStringLiteral("1,000/4");
    const Record r = std::get<Record>(s.saved(*set, std::nullopt));
    QCOMPARE(text(r, "name"), name);
    QCOMPARE(text(r, "type"), lent ? QStringLiteral("Lent") : QStringLiteral("Borrowed"));
    QCOMPARE(text(r, "personSyncId"), person.isEmpty() ? QStringLiteral("null") : person);
    QCOMPARE(text(r, "amount"), QStringLiteral("2000.0"));
    QCOMPARE(text(r, "budgetedRepayment"), QStringLiteral("250.0"));
    QCOMPARE(text(r, "interestRate"), rate);
    QCOMPARE(text(r, "date"), QStringLiteral("2026-12-15T12:00:00"));
    QCOMPARE(text(r, "dueDate"), QStringLiteral("null"));
    QCOMPARE(text(r, "walletSyncId"), QStringLiteral("null"));
    QCOMPARE(text(r, "isSettled"), QStringLiteral("false"));
    QCOMPARE(text(r, "note"), QStringLiteral("null"));
    // The same state is now spoiled one field at a time. The amount is put back to 2000 before the
    // monthly repayment is made too large, so that refusal belongs to the repayment.
    s._amount = QStringLiteral("0");
    QCOMPARE(std::get<QString>(s.saved(*set, std::nullopt)), QStringLiteral("Enter the amount."));
    s._amount = QStringLiteral("99999999999999999");
    QCOMPARE(std::get<QString>(s.saved(*set, std::nullopt)), largestAmountMessage());
    s._amount = QStringLiteral("2000");
    s._monthly = QStringLiteral("1000000000000");
    QCOMPARE(std::get<QString>(s.saved(*set, std::nullopt)), largestAmountMessage());
}

void TestDebtRules::deleteListHoldsThePaymentsThenTheDebt() {
    const DataSet::Ptr set = setOf({{Kind::debts, "{'syncId':'d','amount':900,'due':'x','dueDate':'2027-01-01'}"},
                                    {Kind::debts, "{'syncId':'other','amount':10}"},
                                    {Kind::debtPayments, "{'syncId':'p1','debtSyncId':'d','amount':1,'date':'2026-12-01'}"},
                                    {Kind::debtPayments, "{'syncId':'p2','debtSyncId':'d','amount':1,'date':'2026-12-03'}"},
                                    {Kind::debtPayments, "{'syncId':'p3','debtSyncId':'d','amount':1,'date':'2026-12-02'}"},
                                    {Kind::debtPayments, "{'syncId':'q','debtSyncId':'other','amount':1}"}});
    QStringList keys;
    for (const RecordKey& k : DebtEditorViewModel::deletion(*set, QStringLiteral("d"))) keys << k.kind + QLatin1Char(':') + k.syncId;
    // Payments come newest first, 3, 2 and 1 December, whatever their order in the set, and the
    // debt comes last. The payment of the other debt is not in the list.
    QCOMPARE(keys, (QStringList{"debtPayments:p2", "debtPayments:p3", "debtPayments:p1", "debts:d"}));
    // A switched side and a cleared due date: the stored map keeps its other keys.
    DebtEditorState s = DebtEditorState::forDebt(*set, debtOf(*set, QStringLiteral("d")));
    s._lent = true;
    s._due.reset();
    // The stored map is passed in as the base to write over, so the syncId stays the same and the
    // unknown key 'due' survives beside the cleared dueDate. The amount is written anew from the
    // field's text, hence "900.0" where 900 was stored.
    const Record r = std::get<Record>(s.saved(*set, debtOf(*set, QStringLiteral("d")).data()));
    QCOMPARE(text(r, "type"), QStringLiteral("Lent"));
    QCOMPARE(text(r, "dueDate"), QStringLiteral("null"));
    QCOMPARE(text(r, "due"), QStringLiteral("x"));
    QCOMPARE(text(r, "syncId"), QStringLiteral("d"));
    QCOMPARE(text(r, "amount"), QStringLiteral("900.0"));
}

// Starts a QCoreApplication, which needs no display; that is enough because these tests open no
// window.
QTEST_GUILESS_MAIN(TestDebtRules)
#include "test_debt_rules.moc"
