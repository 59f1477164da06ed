// Sender attribution, contact-rule matching and suggestions over small record sets: the sender guesses,
// rule scores and ties, masked and international phones, the time windows (a stated time only), the
// transfer wallet's three steps, the category order and the auto-post conditions.

#include "data/sms/sms_suggest.h"

#include "json_text.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;
using namespace elmaro::suggest_internal;

// Makes the optional SIM slot usable as a column type in the tables. The macro has to stand at
// global scope, outside the namespaces.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Reads a JSON array into typed views in the order written. Several tests rely on that order,
// since they check which of two fitting entries is taken.
template <class V> QList<V> viewsOf(const char* json) {
    QList<V> out;
    for (const OrderedJson& m : jsonOf(json)) out << V(Record::fromJson(m));
    return out;
}

// Names the chosen entry, or "-" for none, so a failed row shows which sender or rule was picked
// instead.
QString nameOf(const std::optional<MessageSource>& s) { return s ? s->name() : QStringLiteral("-"); }
QString nameOf(const std::optional<ContactRule>& r) { return r ? r->name() : QStringLiteral("-"); }
QString show(const std::optional<QString>& t) { return t.value_or(QStringLiteral("-")); }

// Gives a local time on 5 March 2024 unless another day is passed.
QDateTime at(int h, int m, int day = 5) { return QDateTime(QDate(2024, 3, day), QTime(h, m), Qt::LocalTime); }

// The messages the tables refer to by name.
ParsedSms parsedNamed(const QString& name) {
    // This base message is money out: 500 to GAMMA DELTA at a stated 14:15. Each name below
    // changes what its rows are about. A name without a branch, such as "sent", returns the base
    // as it is, and so would a misspelt one.
    ParsedSms p;
    p.kind = SmsKind::sent;
    p.amount = -500;
    p.counterparty = QStringLiteral("GAMMA DELTA");
    p.phone = QStringLiteral("254712345678");
    p.date = at(14, 15);
    p.statesTime = true;
    if (name == QLatin1String("masked")) p.phone = QStringLiteral("0722***111");
    if (name == QLatin1String("withdraw")) p.kind = SmsKind::withdraw;
    if (name == QLatin1String("self")) p.isSelf = true;
    if (name == QLatin1String("income")) {
        p.kind = SmsKind::received;
        p.amount = 500;
    }
    if (name == QLatin1String("late")) p.date = at(23, 30);
    if (name == QLatin1String("early")) p.date = at(5, 59);
    if (name == QLatin1String("noon")) p.date = at(12, 0);
    // Has the same date and time as "noon" and differs only in statesTime, so a different result
    // for the two can come from nothing but that flag.
    if (name == QLatin1String("bareDate")) {
        p.date = at(12, 0);
        p.statesTime = false;
    }
    // Here statesTime stays true, so it is the missing date itself that must keep a time window
    // from matching.
    if (name == QLatin1String("undated")) p.date.reset();
    return p;
}

} // namespace

// Pairs of slots share a name: the one ending in _data fills the table and the other runs once per
// row. Wallets, rules and senders are built anew inside the tests, so no row can affect the next.
class TestSmsSuggest : public QObject {
    Q_OBJECT

private slots:
    void sourceFor_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<std::optional<int>>("slot");
        QTest::addColumn<QString>("expected");
        // Sender and match are both reduced to MPESA before they are compared.
        QTest::newRow("marks and case ignored") << "M-Pesa" << std::optional<int>() << "M-PESA";
        // The match may be just a part of the sender: MPESA is contained in MPESAKE.
        QTest::newRow("contained in a longer name") << "MPESA-KE" << std::optional<int>() << "M-PESA";
        QTest::newRow("disabled never") << "EQUITY" << std::optional<int>() << "-";
        // A match of marks alone normalises to nothing and would be contained in every name.
        QTest::newRow("empty match skipped") << "Safari" << std::optional<int>() << "-";
        // Two senders match KCB, and the one bound to slot 1 is listed first. Without a slot it
        // must be passed over for the one that names none.
        QTest::newRow("no slot takes the one without") << "KCB" << std::optional<int>() << "KCB";
        // Both KCB senders fit by name, and the one with the same slot wins over the one without.
        QTest::newRow("slot takes its own") << "KCB" << std::optional<int>(1) << "KCB line 2";
        QTest::newRow("pasted matches nothing") << "Pasted" << std::optional<int>() << "-";
    }
    void sourceFor() {
        QFETCH(QString, sender);
        QFETCH(std::optional<int>, slot);
        QFETCH(QString, expected);
        const auto sources = viewsOf<MessageSource>(
            "[{'syncId':'s1','name':'M-PESA','senderMatch':'MPESA'},"
            "{'syncId':'s2','name':'Equity Bank','senderMatch':'EQUITY','isEnabled':false},"
            "{'syncId':'s3','name':'Marks','senderMatch':'--'},"
            "{'syncId':'s4','name':'KCB line 2','senderMatch':'KCB','simSlot':1},"
            "{'syncId':'s5','name':'KCB','senderMatch':'KCB'}]");
        QCOMPARE(nameOf(elmaro::sourceFor(sources, sender, slot)), expected);
    }

    void guessSource_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The text opens with a ten-character code and "Confirmed", which marks it as M-Pesa's
        // own. EQUITY is only the receiver of the money.
        QTest::newRow("confirmation beats a named bank")
            << "QAB1CD2EF3 Confirmed. Ksh100.00 sent to EQUITY BANK for account 123" << "M-PESA";
        QTest::newRow("confirmed in capitals")
            << "QAB1CD2EF3   CONFIRMED. Ksh100.00 sent to EQUITY BANK for account 123" << "M-PESA";
        // Only a code in capitals counts as a confirmation. Without one the text is searched for a
        // sender's name, and Equity is found.
        QTest::newRow("lower-case code is no confirmation")
            << "qab1cd2ef3 Confirmed. Ksh100.00 sent to EQUITY BANK" << "Equity Bank";
        QTest::newRow("named by its match") << "Your equity account was credited with KES 5.00" << "Equity Bank";
        // KCB is in the list but switched off, so naming it leads nowhere, and no other sender is
        // put in its place.
        QTest::newRow("disabled not named") << "Your KCB account was debited" << "-";
        // M-Pesa is named as the way the money came and not as the sender, so M-PESA is not the
        // answer. No bank is named either; NCBA is the one sender in the list with a wallet
        // linked.
        QTest::newRow("linked via m-pesa") << "credited with KES 5.00 received via M-Pesa" << "NCBA";
        // A text whose sender cannot be told is nobody's, not the mobile-money sender's.
        QTest::newRow("no sender told") << "Your account was credited with KES 5.00" << "-";
        // No code opens this text, but the balance it reports is an M-PESA one, which is enough to
        // tell the sender.
        QTest::newRow("M-Pesa wording without its code")
            << "Ksh500.00 sent to GAMMA DELTA on 5/3/24. New M-PESA balance is Ksh100.00." << "M-PESA";
        // A code of nine characters counts as well as one of ten.
        QTest::newRow("older nine-character code") << "BS49OE591 Confirmed. Ksh500.00 sent to KCB" << "M-PESA";
        // The opening has the shape of an M-Pesa confirmation, ten characters and "Confirmed", so
        // it cannot decide alone: the Airtel Money balance at the end outweighs it.
        QTest::newRow("Airtel Money opening like a confirmation")
            << "AB12CD34EF Confirmed. You have received Ksh 1,500.00 from CHI PSI. New Airtel Money balance is Ksh 3.00."
            << "Airtel Money";
        // The reverse of the row above. Airtel Money is named as the receiver, while the code and
        // the balance are M-Pesa's, so a mention of Airtel Money by itself must not win.
        QTest::newRow("M-Pesa paying an Airtel Money account")
            << "QAB1CD2EF3 Confirmed. Ksh500.00 sent to AIRTEL MONEY for account 0733123456 on 5/3/24 at 2:15 PM New "
               "M-PESA balance is Ksh100.00."
            << "M-PESA";
        // A bank's text that mentions Airtel is the bank's, whichever sender comes first in the list.
        QTest::newRow("a bank's debit for Airtel airtime")
            << "Your Equity account has been debited with KES 100.00 for Airtel airtime top up on 5/3/24."
            << "Equity Bank";
        // Airtel Money is where the money came from; the account credited is NCBA's, and that
        // tells who wrote the text.
        QTest::newRow("a bank's credit from Airtel Money")
            << "Dear Customer, KES 500.00 from AIRTEL MONEY has been credited to your NCBA account on 5/3/24."
            << "NCBA";
        // The id has eleven characters, one more than an M-Pesa code, and the balance is Airtel
        // Money's. The bank named is only the receiver.
        QTest::newRow("Airtel Money's own id, a bank named")
            << "MT4K7Q2ZX9A. Ksh 500 sent to EQUITY BANK for account 0123456789 on 12/11/26. Your Airtel "
               "Money balance "
               "is Ksh 480.00."
            << "Airtel Money";
        // The same payment without an id, so the balance wording has to outweigh the bank's name
        // on its own.
        QTest::newRow("Airtel Money's balance, a bank named")
            << "Ksh 500 sent to EQUITY BANK for account 0123456789 on 12/11/26. New Airtel Money balance is "
               "Ksh 480.00."
            << "Airtel Money";
        // With no bank in the text, the bare word AIRTEL is enough.
        QTest::newRow("Airtel named, no bank") << "Ksh 50 received from AIRTEL on 5/3/24."
                                               << "Airtel Money";
        // Airtel is not mentioned anywhere, so the eleven-character id at the start has to
        // identify the sender.
        QTest::newRow("Airtel Money's own id without its name")
            << "TT9PL4KD2MX. Sent Ksh 50.00 to 0788000999 on 10/11/26 at 6:45 PM. Fee: Ksh 0.00. Bal: Ksh 150.00."
            << "Airtel Money";
        // "Confirmed" follows an id of eleven characters, not ten, so the text must not be taken
        // for M-Pesa's. Counting the length loosely would break this row.
        QTest::newRow("Airtel Money's own id before Confirmed")
            << "RC58HJ2LM0Q Confirmed. You have received Ksh 1,500.00 from EQUITY BANK on 3/11/26." << "Airtel Money";
    }
    void guessSource() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // "M-PESA" as written by a user: it counts as the mobile-money sender once normalised.
        const auto sources = viewsOf<MessageSource>(
            "[{'syncId':'s0','name':'Airtel Money','senderMatch':'AIRTEL'},"
            "{'syncId':'s1','name':'M-PESA','senderMatch':'M-PESA'},"
            "{'syncId':'s2','name':'Equity Bank','senderMatch':'EQUITY'},"
            "{'syncId':'s3','name':'KCB','senderMatch':'KCB','isEnabled':false},"
            "{'syncId':'s4','name':'NCBA','senderMatch':'NCBA','walletSyncId':'w-ncba'}]");
        QCOMPARE(nameOf(elmaro::guessSource(body, sources)), expected);
    }
    void guessSourceFallbacks() {
        // The one sender is switched off. A confirmation must give no sender then, rather than
        // fall back on a disabled one.
        const auto onlyDisabled = viewsOf<MessageSource>("[{'syncId':'s1','name':'KCB','isEnabled':false}]");
        QCOMPARE(nameOf(elmaro::guessSource(QStringLiteral("QAB1CD2EF3 Confirmed."), onlyDisabled)), QStringLiteral("-"));
        // Two enabled banks, but no mobile-money sender: the confirmation must not be handed to
        // the first in the list.
        const auto noMobile = viewsOf<MessageSource>("[{'syncId':'s1','name':'KCB'},{'syncId':'s2','name':'ABSA'}]");
        QCOMPARE(nameOf(elmaro::guessSource(QStringLiteral("QAB1CD2EF3 Confirmed."), noMobile)), QStringLiteral("-"));
        // An Airtel Money text whose sender is switched off is nobody's, not the mobile-money sender's.
        const auto airtelOff = viewsOf<MessageSource>(
            "[{'syncId':'s1','name':'M-PESA','senderMatch':'MPESA'},"
            "{'syncId':'s2','name':'Airtel Money','senderMatch':'AIRTEL','isEnabled':false}]");
        QCOMPARE(nameOf(elmaro::guessSource(QStringLiteral("Airtel Money: You have received Ksh 5.00 from X."), airtelOff)),
                 QStringLiteral("-"));
        // With the Airtel sender off, a bank's text that mentions Airtel still finds its bank.
        const auto airtelOffWithBank = viewsOf<MessageSource>(
            "[{'syncId':'s1','name':'M-PESA','senderMatch':'MPESA'},"
            "{'syncId':'s2','name':'Airtel Money','senderMatch':'AIRTEL','isEnabled':false},"
            "{'syncId':'s3','name':'Equity Bank','senderMatch':'EQUITY'}]");
        QCOMPARE(nameOf(elmaro::guessSource(
                     QStringLiteral(
                         "Your Equity account has been debited with KES 100.00 for Airtel airtime top up."),
                     airtelOffWithBank)),
                 QStringLiteral("Equity Bank"));
    }

    void ruleFor_data() {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("parsed");
        QTest::addColumn<bool>("arrived"); // the phone's arrival time 14:15 is given
        QTest::addColumn<QString>("expected");
        // Numbers are compared by their last nine digits: 0712345678 and 254712345678 both end in
        // 712345678.
        QTest::newRow("ten digits match the 254 form")
            << jsonText("[{'name':'A','match':'0712345678'}]") << "sent" << false << "A";
        // The mask leaves only seven digits, 0722111, too few to tell one number from another, so
        // the phone is not used for matching.
        QTest::newRow("masked phone not by digits")
            << jsonText("[{'name':'A','match':'0722000111'}]") << "masked" << false << "-";
        // The rule's text is trimmed and compared without regard to case, so ' Gamma ' is found in
        // GAMMA DELTA although the phone is masked.
        QTest::newRow("masked phone by text")
            << jsonText("[{'name':'A','match':' Gamma '}]") << "masked" << false << "A";
        // A rule with neither a match text nor a window would fit every message, and this one
        // would have them all ignored.
        QTest::newRow("generic without windows matches nothing")
            << jsonText("[{'name':'A','isIgnored':true}]") << "sent" << false << "-";
        // The window is checked against the size of the amount, so -500 counts as 500 and lies
        // between 100 and 1000. Money going out needs the expense category.
        QTest::newRow("generic amount window with the direction's category")
            << jsonText("[{'name':'A','minAmount':100,'maxAmount':1000,'expenseCategorySyncId':'c'}]") << "sent"
            << false << "A";
        // Amount and category would fit here; the kind alone rules it out, as a withdrawal moves
        // money to cash.
        QTest::newRow("generic skipped for withdrawals")
            << jsonText("[{'name':'A','minAmount':100,'expenseCategorySyncId':'c'}]") << "withdraw" << false << "-";
        QTest::newRow("generic skipped between own accounts")
            << jsonText("[{'name':'A','minAmount':100,'isIgnored':true}]") << "self" << false << "-";
        // The rule has a category for income only, so it has nothing to offer for money going out.
        QTest::newRow("generic without the direction's category")
            << jsonText("[{'name':'A','minAmount':100,'incomeCategorySyncId':'c'}]") << "sent" << false << "-";
        // An ignoring rule is of use without a category. The amount of 500 also sits exactly on
        // the upper bound, which counts as inside.
        QTest::newRow("generic that ignores needs no category")
            << jsonText("[{'name':'A','maxAmount':500,'isIgnored':true}]") << "sent" << false << "A";
        // Rule A starts at 600 and misses 500. Rule B has 500 as both bounds and still fits, so
        // both ends belong to the window.
        QTest::newRow("bounds inclusive")
            << jsonText("[{'name':'A','match':'gamma','minAmount':600},{'name':'B','match':'gamma','minAmount':500,"
                        "'maxAmount':500}]")
            << "sent" << false << "B";
        QTest::newRow("equal scores: the first")
            << jsonText("[{'name':'A','match':'gamma'},{'name':'B','match':'delta'}]") << "sent" << false << "A";
        // The first rule collects 2 for its amount window and 1 for its time window. The match has
        // to be worth more than those 3 together, as a tie would go to the first rule.
        QTest::newRow("match beats a generic rule with both windows")
            << jsonText("[{'name':'A','minAmount':1,'fromTime':'00:00','toTime':'23:59','isIgnored':true},"
                        "{'name':'B','match':'gamma'}]")
            << "sent" << false << "B";
        // The better rule is placed second on purpose: without the extra points the scores would
        // tie and A would win.
        QTest::newRow("amount window adds 2")
            << jsonText("[{'name':'A','match':'gamma'},{'name':'B','match':'gamma','maxAmount':900}]") << "sent"
            << false << "B";
        // Only a start is given, so the window runs from 14:00 to the end of the day and holds
        // 14:15.
        QTest::newRow("time window adds 1")
            << jsonText("[{'name':'A','match':'gamma'},{'name':'B','match':'gamma','fromTime':'14:00'}]") << "sent"
            << false << "B";
        // A start later than the end means that the window runs over midnight. This row checks the
        // part before it and the next one the part after.
        QTest::newRow("night window at 23:30")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'22:00','toTime':'06:00'}]") << "late" << false << "A";
        QTest::newRow("night window at 05:59")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'22:00','toTime':'06:00'}]") << "early" << false << "A";
        // This noon is a stated time, so it is the window that turns it away and not the lack of a
        // time.
        QTest::newRow("night window not at noon")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'22:00','toTime':'06:00'}]") << "noon" << false << "-";
        // The window holds 12:00, but that noon merely fills in for a text with only a date.
        // Counting it would let such rules fire on messages whose time nobody knows.
        QTest::newRow("noon of a bare date is no time")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'11:00','toTime':'13:00'}]") << "bareDate" << false
            << "-";
        QTest::newRow("a paste's own time is no time")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'14:00','toTime':'15:00'}]") << "undated" << false
            << "-";
        // The same rule and message as above. The time at which the phone received the text now
        // fills the gap, and 14:15 lies in the window.
        QTest::newRow("the phone's arrival time counts")
            << jsonText("[{'name':'A','match':'gamma','fromTime':'14:00','toTime':'15:00'}]") << "undated" << true
            << "A";
    }
    void ruleFor() {
        QFETCH(QByteArray, rules);
        QFETCH(QString, parsed);
        QFETCH(bool, arrived);
        QFETCH(QString, expected);
        const auto list = viewsOf<ContactRule>(rules.constData());
        const std::optional<QDateTime> received = arrived ? std::optional(at(14, 15)) : std::nullopt;
        // The body passed here holds none of the texts the rules look for, so a match has to come
        // from the counterparty or the phone.
        QCOMPARE(nameOf(elmaro::ruleFor(parsedNamed(parsed), QStringLiteral("body"), list, received)), expected);
    }

    void inTimeWindow_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("expected");
        // An end that cannot be read as a time counts as no end, and with neither bound the window
        // is open at any hour, even at 03:00.
        QTest::newRow("no window") << "" << "junk" << at(3, 0) << true;
        // The last minute belongs to the window. The next two rows fix its edge: 17:01 is out, but
        // 17:00:59 is still in, as only hours and minutes are compared.
        QTest::newRow("inside") << "08:00" << "17:00" << at(17, 0) << true;
        QTest::newRow("after") << "08:00" << "17:00" << at(17, 1) << false;
        QTest::newRow("seconds ignored") << "08:00" << "17:00" << at(17, 0).addSecs(59) << true;
        QTest::newRow("only from runs to 23:59") << "18:00" << "" << at(23, 59) << true;
        // A missing start means 00:00, and the hour may be written with one digit.
        QTest::newRow("only to starts at 00:00") << "" << "6:30" << at(0, 0) << true;
        QTest::newRow("over midnight late") << "22:00" << "06:00" << at(23, 30) << true;
        // In minutes, noon is 720, which is neither at or after 22:00 (1320) nor at or before
        // 06:00 (360).
        QTest::newRow("over midnight noon") << "22:00" << "06:00" << at(12, 0) << false;
    }
    void inTimeWindow() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QDateTime, time);
        QFETCH(bool, expected);
        // The table writes a missing bound as an empty string, while the function takes an empty
        // optional for it.
        const auto text = [](const QString& t) { return t.isEmpty() ? std::nullopt : std::optional(t); };
        QCOMPARE(elmaro::inTimeWindow(text(from), text(to), time), expected);
    }

    void helpers() {
        // Spaces around the time are dropped, and 7:05 gives 7 * 60 + 5 = 425 minutes.
        QCOMPARE(_minutesOf(QStringLiteral(" 7:05 ")), std::optional<int>(425));
        // Only the shape is checked and not the range, so 25:99 is read as 1599 minutes.
        QCOMPARE(_minutesOf(QStringLiteral("25:99")), std::optional<int>(25 * 60 + 99));
        // The minutes need two digits, so this is no time at all and does not turn into 7:05.
        QCOMPARE(_minutesOf(QStringLiteral("7:5")), std::optional<int>());
        QCOMPARE(_minutesOf(std::nullopt), std::optional<int>());
        QCOMPARE(_last9(QStringLiteral("+254 712-345-678")), QStringLiteral("712345678"));
        // Everything but digits is dropped and a shorter number is returned whole: seven digits
        // here. A caller has to look at the length before it treats the result as a full number.
        QCOMPARE(_last9(QStringLiteral("0722***111")), QStringLiteral("0722111"));
    }

    void suggest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("counterparty");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("self");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("rules");
        // wallet | transfer wallet | category | person | ignored | autoPost
        QTest::addColumn<QString>("expected");
        const QByteArray none = jsonText("[]");
        // Old Cash is also a cash wallet and comes first in the list, but it is archived, so
        // Pocket is expected. No category is suggested, as the result is a transfer.
        QTest::newRow("withdraw to cash")
            << "withdraw" << -3000.0 << "ETA AGENCIES" << "" << "" << false << "Withdraw" << none
            << "w-mpesa|w-cash|-|-|no|no";
        // THETA SHOP names no wallet; the word cash in the body is what makes Pocket the other
        // side.
        QTest::newRow("deposit that names cash")
            << "deposit" << -2000.0 << "THETA SHOP" << "" << "" << false << "Give Ksh2,000.00 cash to" << none
            << "w-mpesa|w-cash|-|-|no|no";
        // Part of the wallet's name is enough: EQUITY points to Equity Bank although the word Bank
        // is not in the text.
        QTest::newRow("paybill to a named wallet")
            << "paybill" << -2000.0 << "EQUITY PAYBILL" << "" << "" << false << "sent" << none
            << "w-mpesa|w-equity|-|-|no|no";
        // The counterparty names no wallet here, so the account field has to be searched too.
        QTest::newRow("named by the account")
            << "sent" << -2000.0 << "XYZ" << "Equity 0123" << "" << false << "sent" << none
            << "w-mpesa|w-equity|-|-|no|no";
        // The name found is the message's own wallet. Money cannot move from a wallet to itself,
        // so this stays a plain expense and gets the fallback category.
        QTest::newRow("own wallet not its own transfer")
            << "sent" << -2000.0 << "M-Pesa Wallet" << "" << "" << false << "sent" << none
            << "w-mpesa|-|c-others|-|no|no";
        // No wallet is named, only that the money goes to the user's own account. The mobile-money
        // wallet expected is w-airtel, as w-mpesa is already the source.
        QTest::newRow("self to the mobile wallet")
            << "bank-out" << -2000.0 << "" << "" << "" << true << "to own" << none << "w-mpesa|w-airtel|-|-|no|no";
        // KFC is a keyword of Food, yet the kind airtime decides first and leads to Phone Bill.
        QTest::newRow("kind category first")
            << "airtime" << -50.0 << "KFC" << "" << "" << false << "airtime" << none << "w-mpesa|-|c-phone|-|no|no";
        QTest::newRow("keyword of 3 or more")
            << "till" << -500.0 << "KFC JUNCTION" << "" << "" << false << "paid" << none << "w-mpesa|-|c-food|-|no|no";
        // Both the keyword 'ab' and the category name Gas occur in AB GAS LTD, but they are too
        // short to count. Such short words would turn up by chance in many names.
        QTest::newRow("keyword of 2 never, name of 3 never")
            << "till" << -500.0 << "AB GAS LTD" << "" << "" << false << "paid" << none << "w-mpesa|-|c-others|-|no|no";
        // Four letters are enough for a category name, so Rent is found in RENT COLLECTOR.
        QTest::newRow("name of 4 or more")
            << "paybill" << -500.0 << "RENT COLLECTOR" << "" << "" << false << "paid" << none
            << "w-mpesa|-|c-rent|-|no|no";
        // A positive amount falls back on the income category, where an expense would get Others.
        QTest::newRow("income fallback")
            << "received" << 500.0 << "SOMEONE" << "" << "" << false << "received" << none
            << "w-mpesa|-|c-other-income|-|no|no";
        // Ann's number is stored as 0700 111 222. Both forms end in 700111222, so she is found
        // although the counterparty is just X.
        QTest::newRow("person by the last 9 digits")
            << "received" << 500.0 << "X" << "" << "254700111222" << false << "received" << none
            << "w-mpesa|-|c-other-income|p-1|no|no";
        QTest::newRow("person by name in any case")
            << "received" << 500.0 << "jane doe" << "" << "" << false << "received" << none
            << "w-mpesa|-|c-other-income|p-2|no|no";
        // The rule's wallet replaces the w-mpesa passed in, and its category and person are taken
        // as they stand. With autoApprove set and nothing lacking, the message may be posted.
        QTest::newRow("rule's wallet, category and person, posted")
            << "till" << -500.0 << "CORNER SHOP" << "" << "" << false << "paid"
            << jsonText("[{'name':'R','match':'corner','walletSyncId':'w-equity','expenseCategorySyncId':'c-rent',"
                        "'personSyncId':'p-1','autoApprove':true}]")
            << "w-equity|-|c-rent|p-1|no|yes";
        // The rule approves and ignores at once, and ignoring wins: autoPost stays off, while the
        // category is still suggested.
        QTest::newRow("a rule that ignores never posts")
            << "till" << -500.0 << "CORNER SHOP" << "" << "" << false << "paid"
            << jsonText("[{'name':'R','match':'corner','expenseCategorySyncId':'c-rent','autoApprove':true,"
                        "'isIgnored':true}]")
            << "w-mpesa|-|c-rent|-|yes|no";
        // The rule has no category for income; the search finds one, and that is enough to post.
        QTest::newRow("approval with a found category")
            << "received" << 500.0 << "CORNER SHOP" << "" << "" << false << "paid"
            << jsonText("[{'name':'R','match':'corner','expenseCategorySyncId':'c-rent','autoApprove':true}]")
            << "w-mpesa|-|c-other-income|-|no|yes";
    }
    void suggest() {
        QFETCH(QString, kind);
        QFETCH(double, amount);
        QFETCH(QString, counterparty);
        QFETCH(QString, account);
        QFETCH(QString, phone);
        QFETCH(bool, self);
        QFETCH(QString, body);
        QFETCH(QByteArray, rules);
        QFETCH(QString, expected);
        const auto text = [](const QString& t) { return t.isEmpty() ? std::nullopt : std::optional(t); };
        ParsedSms p;
        p.kind = kind;
        p.amount = amount;
        p.counterparty = text(counterparty);
        p.account = text(account);
        p.phone = text(phone);
        p.isSelf = self;
        // The archived cash wallet stands before the open one, and the second mobile-money wallet
        // comes last, so several rows depend on this order and on these types.
        const auto wallets = viewsOf<Wallet>(
            "[{'syncId':'w-mpesa','name':'M-Pesa Wallet','type':'Mobile Money'},"
            "{'syncId':'w-old','name':'Old Cash','type':'Cash','isArchived':true},"
            "{'syncId':'w-cash','name':'Pocket','type':'Cash'},"
            "{'syncId':'w-equity','name':'Equity Bank','type':'Bank Account'},"
            "{'syncId':'w-airtel','name':'Airtel','type':'Mobile Money'}]");
        // The archived Phone Old stands before Phone Bill, so the airtime row also shows that
        // archived categories are passed over. The spaces around KFC check that keywords are
        // trimmed.
        const auto categories = viewsOf<Category>(
            "[{'syncId':'c-arch','name':'Phone Old','isArchived':true},"
            "{'syncId':'c-food','name':'Food','keywords':'ab, KFC ,pizza'},"
            "{'syncId':'c-phone','name':'Phone Bill','keywords':'airtime'},"
            "{'syncId':'c-gas','name':'Gas'},"
            "{'syncId':'c-rent','name':'Rent'},"
            "{'syncId':'c-others','name':'Others'},"
            "{'syncId':'c-other-income','name':'Other Income','type':'Income'}]");
        const auto people = viewsOf<Person>(
            "[{'syncId':'p-1','name':'Ann','phone':'0700 111 222'},{'syncId':'p-2','name':'Jane Doe'}]");
        const Suggestion s = elmaro::suggest(p, body, categories, people, std::nullopt,
                                             viewsOf<ContactRule>(rules.constData()), QStringLiteral("w-mpesa"), wallets);
        const auto flag = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
        // All six results are joined into one text, so a failed row shows the whole suggestion and
        // not just the first field that differs.
        QCOMPARE(QStringList({show(s.walletSyncId), show(s.toWalletSyncId), show(s.categorySyncId),
                              show(s.personSyncId), flag(s.ignored), flag(s.autoPost)})
                     .join(u'|'),
                 expected);
    }
};

// Needs no display, as the suggestions are worked out on plain records. The generated .moc file
// has to be included after the class it belongs to.
QTEST_GUILESS_MAIN(TestSmsSuggest)
#include "test_sms_suggest.moc"
