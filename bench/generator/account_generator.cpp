/*
 * Builds a synthetic account as rows of JSON text and turns it into a database file that a
 * benchmark can open and change. generateAccount works through the kinds one after another, with
 * one seeded random generator and one backwards-counting clock shared by its loops, and links rows
 * through ids computed from a prefix and an index. storedRows parses that text into store records,
 * writeAccount saves them in one batch, and openCachedAccount keeps a finished file on disk and
 * opens a copy of it. The order of loops and random draws is part of the result: moving one can
 * change the values that follow, and with them the name of the cached file.
 */
#include "generator/account_generator.h"

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "core/json/record.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

namespace elmaro::bench {

namespace {

// The id depends on nothing but the prefix and the number, so a row can point at another that is
// generated later, as transactions do with events and people. A link holds only if both sides use
// the same prefix and the number stays below the count of the target's loop.
QString idOf(const char* prefix, int n) {
    return stableUuid(QStringLiteral("bench:%1:%2").arg(QLatin1String(prefix)).arg(n));
}

// Rows start out neither deleted nor dirty. The caller passes the same stamp here that it put in
// the map's updatedAt, so the column and the JSON agree.
GeneratedRow row(const QString& kind, const OrderedJson& map, const QString& updatedAt) {
    return {kind, map.dump(), updatedAt, false, false};
}

// Every row gets its own update time, a second apart, counting back from the end of the account.
class Stamps {
public:
    explicit Stamps(QDateTime end) : end_(std::move(end)) {}
    // The step comes after the read: the first call gives the end itself, 12:00:00, and the third
    // gives 11:59:58. Each call uses up a second, so a row added early moves the stamps of the
    // rows after it.
    QString next() { return isoString(end_.addSecs(-n_++)); }

private:
    QDateTime end_;
    qint64 n_ = 0;
};

} // namespace

// Links are made by taking a remainder of the target's count, so that count must not be zero.
// Wallets and categories start at 4 and 40, while the optional kinds are tested before they are
// divided by.
std::vector<GeneratedRow> generateAccount(const AccountShape& shape) {
    // The engine's sequence for a seed is fixed by the C++ standard, but the way the distributions
    // below map it to a range is not, so another standard library may give other amounts and dates
    // for the same seed.
    std::mt19937 rng(shape.seed);
    std::vector<GeneratedRow> rows;
    // A fixed end instead of the current time keeps dates the same from one run to the next. Noon
    // is local time, so the instant it stands for follows the machine's time zone.
    const QDateTime end(QDate(2026, 12, 1), QTime(12, 0), Qt::LocalTime);
    // Widened before multiplying, because the seconds of 69 years no longer fit in a 32-bit int.
    // Three years give 94,608,000.
    const qint64 spanSecs = static_cast<qint64>(shape.years) * 365 * 86400;
    Stamps stamps(end);
    QString stamp;
    static const char* walletTypes[] = {"Cash", "Bank Account", "Mobile Money", "Savings", "Credit Card"};
    static const char* notes[] = {"Lunch",  "Matatu fare", "Groceries at Naivas", "Airtime", "Rent",
                                  "Salary", "KPLC tokens", "Water bill",          "Coffee",  "Fuel"};

    for (int w = 0; w < shape.wallets(); ++w) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("wallet", w).toStdString();
        m["name"] = "Wallet " + std::to_string(w + 1);
        m["type"] = walletTypes[w % 5];
        // There are at least four wallets, so even the smallest account has this one in a second
        // currency.
        m["currency"] = w == 3 ? "USD" : "KES";
        m["initialBalance"] = static_cast<double>(1000 * (w + 1));
        m["includeInTotal"] = true;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::wallets, m, stamp));
    }
    const int tops = 12;
    for (int c = 0; c < shape.categories(); ++c) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("category", c).toStdString();
        m["name"] = "Category " + std::to_string(c + 1);
        // Every sixth category is income: 5, 11, 17 and so on. The transaction loop repeats this
        // test to choose the sign of an amount, so the two must change together.
        m["type"] = c % 6 == 5 ? "Income" : "Expense";
        m["icon"] = "\xF0\x9F\x8D\x94";
        m["color"] = "#F59E0B";
        // The first 12 categories are the top level and the others hang below them in turn. As 12
        // is a multiple of 6, a child has its parent's type: 17 is income, and so is its parent,
        // 5.
        if (c >= tops) m["parentSyncId"] = idOf("category", c % tops).toStdString();
        m["sortOrder"] = c;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::categories, m, stamp));
    }
    std::uniform_int_distribution<qint64> when(0, spanSecs);
    // Amounts are drawn in whole cents and divided by 100 where used, which gives 0.50 to
    // 25,000.00.
    std::uniform_int_distribution<int> cents(50, 2500000);
    for (int t = 0; t < shape.transactions; ++t) {
        // Each draw in this loop sits in a statement of its own, so their order is fixed:
        // category, amount, date, wallet, note.
        const int cat = static_cast<int>(rng() % static_cast<unsigned>(shape.categories()));
        const bool income = cat % 6 == 5;
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("txn", t).toStdString();
        m["amount"] = (income ? 1 : -1) * cents(rng) / 100.0;
        m["date"] = isoString(end.addSecs(-when(rng))).toStdString();
        m["categorySyncId"] = idOf("category", cat).toStdString();
        m["walletSyncId"] =
            idOf("wallet", static_cast<int>(rng() % static_cast<unsigned>(shape.wallets()))).toStdString();
        m["note"] = notes[rng() % 10];
        m["excludeFromReport"] = false;
        // The events take turns: with three events, transaction 20 is the fifth one tagged (20 / 5
        // = 4) and gets event 4 % 3 = 1.
        if (shape.events > 0 && t % 5 == 0) m["eventSyncId"] = idOf("event", (t / 5) % shape.events).toStdString();
        // A remainder of 1 by 50 is never a multiple of 5, so no transaction carries both an event
        // and a recurring item. Both tags depend on events being asked for.
        if (shape.events > 0 && t % 50 == 1)
            m["recurringSyncId"] = idOf("recurring", (t / 50) % shape.recurring()).toStdString();
        if (shape.people > 0 && shape.personTagged > 0) {
            // The distance between tagged transactions, at least 1 so that the divisions below
            // hold when more tags are asked for than there are transactions.
            const int every = std::max(1, shape.transactions / shape.personTagged);
            const int tag = t / every;
            // The distance is rounded down, so the tags would overshoot without the second test:
            // 100,000 transactions with 3,000 tags give a distance of 33 and tag numbers up to
            // 3,030, of which 0 to 2,999 are used.
            if (t % every == 0 && tag < shape.personTagged) {
                // Tags from 2,000 on go round everyone but person 0: with 11 people, tag 2000
                // gives person 1, tag 2009 person 10 and tag 2010 person 1 again. A single person
                // takes them all, which also avoids a remainder by zero.
                const int person = tag < 2000 || shape.people == 1 ? 0 : 1 + tag % (shape.people - 1);
                m["personSyncId"] = idOf("person", person).toStdString();
            }
        }
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::transactions, m, stamp));
    }
    for (int t = 0; t < shape.transfers(); ++t) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("transfer", t).toStdString();
        m["fromWalletSyncId"] = idOf("wallet", t % shape.wallets()).toStdString();
        // The next wallet in the ring, which differs from the source because there are at least
        // four.
        m["toWalletSyncId"] = idOf("wallet", (t + 1) % shape.wallets()).toStdString();
        m["amount"] = cents(rng) / 100.0;
        m["fee"] = t % 3 == 0 ? 23.0 : 0.0;
        m["date"] = isoString(end.addSecs(-when(rng))).toStdString();
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::transfers, m, stamp));
    }
    for (int b = 0; b < shape.budgets(); ++b) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("budget", b).toStdString();
        m["name"] = "Budget " + std::to_string(b + 1);
        m["categorySyncId"] = idOf("category", b % shape.categories()).toStdString();
        m["amount"] = 15000.0;
        m["period"] = "Monthly";
        m["year"] = shape.budgetsYearBehind ? 2025 : 2026;
        m["month"] = 12;
        m["isRepeating"] = true;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::budgets, m, stamp));
    }
    for (int r = 0; r < shape.recurring(); ++r) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("recurring", r).toStdString();
        m["name"] = "Bill " + std::to_string(r + 1);
        m["amount"] = -2500.0;
        m["categorySyncId"] = idOf("category", r % shape.categories()).toStdString();
        m["walletSyncId"] = idOf("wallet", 0).toStdString();
        m["frequency"] = "Monthly";
        m["interval"] = 1;
        m["nextDueDate"] = shape.recurringAutoBehind ? "2026-09-01" : "2026-12-20";
        m["isBill"] = true;
        // The key is left out, not written as false, when the items do not record themselves.
        // Other optional fields in these loops are handled the same way.
        if (shape.recurringAutoBehind) m["autoCreate"] = true;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::recurring, m, stamp));
    }
    for (int e = 0; e < shape.events; ++e) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("event", e).toStdString();
        m["name"] = "Event " + std::to_string(e + 1);
        m["icon"] = "\xF0\x9F\x8E\x89";
        // One event starts each week, going back from the end. Event 2 starts on 17 November and,
        // being even, ends three days later on the 20th.
        m["startDate"] = dayString(end.addDays(-7 * e)).toStdString();
        if (e % 2 == 0) m["endDate"] = dayString(end.addDays(-7 * e + 3)).toStdString();
        // Every third event has a budget of zero; the others get 50,000 to 200,000, so event 1 has
        // 100,000.
        m["budget"] = e % 3 == 0 ? 0.0 : 50000.0 * (e % 4 + 1);
        m["isCompleted"] = e % 4 == 3;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::events, m, stamp));
    }
    static const char* priorities[] = {"High", "Medium", "Low"};
    for (int g = 0; g < shape.goals; ++g) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("goal", g).toStdString();
        m["name"] = "Goal " + std::to_string(g + 1);
        m["targetAmount"] = 10000.0 * (g % 20 + 1);
        m["priority"] = priorities[g % 3];
        if (g % 4 != 0) m["groupName"] = "Group " + std::to_string(g % 5);
        // Only even goals get here, so the offsets run from -60 days in steps of 60 up to 600.
        // Goal 0 is past its deadline, goal 2 falls due on the last day and goal 4 two months
        // later.
        if (g % 2 == 0) m["deadline"] = dayString(end.addDays(30 * (g % 24) - 60)).toStdString();
        if (g % 3 == 0) m["coverImage"] = "preset:travel";
        m["isCompleted"] = g % 10 == 9;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::goals, m, stamp));
    }
    // The test on goals keeps the remainder below from dividing by zero when contributions are
    // asked for without goals.
    for (int c = 0; c < shape.goalContributions && shape.goals > 0; ++c) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("contribution", c).toStdString();
        m["goalSyncId"] = idOf("goal", c % shape.goals).toStdString();
        // Every seventh contribution takes money out; the others put in 100 to 999.
        m["amount"] = c % 7 == 6 ? -150.0 : 100.0 + c % 900;
        m["date"] = (dayString(end.addDays(-(c % 700))) + QStringLiteral("T10:00:00")).toStdString();
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::goalContributions, m, stamp));
    }
    // Messages of every kind the inbox shows, from several senders and parties, over the last year, in
    // every status, some with their wallet and category already filled.
    struct MessageShape {
        const char* kind;
        const char* sender;
        const char* verb;
        // Multiplies the drawn amount: -1 for money going out, 1 for money coming in. It also
        // decides whether the message has a fee.
        double sign;
    };
    static const MessageShape messageShapes[] = {
        {"sent", "MPESA", "sent to", -1},          {"received", "MPESA", "received from", 1},
        {"paybill", "MPESA", "paid to", -1},       {"till", "MPESA", "paid to", -1},
        {"airtime", "MPESA", "bought airtime for", -1}, {"withdraw", "MPESA", "withdrawn at", -1},
        {"bank-out", "EQUITY", "debited to", -1},  {"bank-in", "KCB", "credited from", 1},
        {"received", "AIRTEL", "received from", 1}, {"fuliza", "MPESA", "Fuliza for", -1},
    };
    static const char* parties[] = {"JOHN DOE",     "CORNER SHOP LTD", "KPLC PREPAID", "NAIVAS WESTLANDS",
                                    "GAMMA DELTA",  "SAFARICOM",       "JAVA HOUSE",   "ZETA ETA",
                                    "TOTAL ENERGIES", "RHO SIGMA"};
    static const char* statuses[] = {"Pending", "Posted", "Posted", "Ignored", "Pending"};
    std::uniform_int_distribution<qint64> recent(0, 365 * 86400);
    std::uniform_int_distribution<int> messageCents(1000, 2500000);
    for (int p = 0; p < shape.messages(); ++p) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        const MessageShape& ms = messageShapes[p % std::size(messageShapes)];
        // The party changes every third message while the shape changes every time, so a shape
        // meets three parties before the pattern repeats after 30 messages: shape 0 comes with
        // parties 0, 3 and 6.
        const char* party = parties[(p / 3) % std::size(parties)];
        const double amount = messageCents(rng) / 100.0;
        // The running number keeps references apart; the letter only cycles. Message 27 gets
        // QBT100027.
        const std::string ref = "Q" + std::string(1, char('A' + p % 26)) + "T" + std::to_string(100000 + p);
        // Computed from the index without a random draw; message 1 gets 0710007919.
        const std::string phone = "07" + std::to_string(10000000 + (p * 7919) % 89999999);
        const QDateTime at = end.addSecs(-recent(rng));
        char figure[32];
        // Two decimals, as std::to_string would print six. The largest figure, 25000.00, fits the
        // buffer easily.
        std::snprintf(figure, sizeof figure, "%.2f", amount);
        m["syncId"] = idOf("sms", p).toStdString();
        m["sender"] = ms.sender;
        m["receivedAt"] = isoString(at).toStdString();
        // The text is put together from the same reference, figure, party, phone and time as the
        // fields around it, so reading the body can be checked against them. The closing balance
        // is a constant and does not follow the amounts.
        m["body"] = ref + " Confirmed. Ksh" + figure + " " + ms.verb + " " + party + " " + phone + " on " +
                    at.toString(QStringLiteral("d/M/yy")).toStdString() + " at " +
                    at.toString(QStringLiteral("h:mm AP")).toStdString() + ". New balance is Ksh10,400.00.";
        m["reference"] = ref;
        m["kind"] = ms.kind;
        m["counterparty"] = party;
        m["phone"] = phone;
        // The record holds a signed amount, while the body shows it without a sign and leaves the
        // direction to the verb.
        m["amount"] = ms.sign * amount;
        m["fee"] = ms.sign < 0 ? 13.0 : 0.0;
        // Five statuses against ten shapes tie each shape to one status: shape 0 is always Pending
        // and shape 1 always Posted. Changing the length of either table changes that pairing.
        m["status"] = statuses[p % std::size(statuses)];
        // Together with the next test this gives all four cases: message 0 has only a category, 1
        // only a wallet, 2 both and 3 neither.
        if (p % 3 != 0) m["walletSyncId"] = idOf("wallet", p % shape.wallets()).toStdString();
        if (p % 2 == 0) m["categorySyncId"] = idOf("category", p % shape.categories()).toStdString();
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::pendingMessages, m, stamp));
    }
    static const char* senders[][2] = {{"M-PESA", "MPESA"},   {"Equity Bank", "EQUITY"}, {"KCB", "KCB"},
                                       {"Co-op Bank", "COOP"}, {"NCBA", "NCBA"},          {"I&M Bank", "IMBANK"},
                                       {"Absa", "ABSA"},       {"Stanbic", "STANBIC"},   {"Family Bank", "FAMILY"},
                                       {"Airtel Money", "AIRTEL"}};
    // The bound of 10 is the length of the table above and must follow it. The flag is tested in
    // the loop condition, so without it no row is made and no stamp used.
    for (int s = 0; shape.senders && s < 10; ++s) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        // Named by the match text and not by position, so reordering the table leaves the ids as
        // they are.
        m["syncId"] = stableUuid(QStringLiteral("source:") + QLatin1String(senders[s][1])).toStdString();
        m["name"] = senders[s][0];
        m["senderMatch"] = senders[s][1];
        m["walletSyncId"] = idOf("wallet", s % shape.wallets()).toStdString();
        // Only the first three, MPESA, EQUITY and KCB, are enabled. The messages above also come
        // from AIRTEL, whose source is present but switched off.
        m["isEnabled"] = s < 3;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::messageSources, m, stamp));
    }
    static const char* surnames[] = {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA", "ETA", "THETA", "IOTA",
                                     "KAPPA", "LAMBDA", "MU", "NU", "XI", "OMICRON", "PI", "RHO", "SIGMA"};
    constexpr int kSurnames = static_cast<int>(std::size(surnames));
    for (int p = 0; p < shape.people; ++p) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("person", p).toStdString();
        // The second name moves on once per round of 18, and the number at the end keeps names
        // unique: person 20 is GAMMA EPSILON 20.
        m["name"] = std::string(surnames[p % kSurnames]) + " " + surnames[(p / kSurnames + 3) % kSurnames] + " " +
                    std::to_string(p);
        // The sum lies between 10,000,000 and 99,999,998, always eight digits, so the number has
        // ten with its prefix.
        m["phone"] = "07" + std::to_string(10000000 + static_cast<int>(rng() % 89999999));
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::people, m, stamp));
    }
    for (int d = 0; d < shape.debts; ++d) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("debt", d).toStdString();
        m["name"] = "Debt " + std::to_string(d + 1);
        m["type"] = d % 2 == 0 ? "Borrowed" : "Lent";
        m["amount"] = static_cast<double>(1000 * (5 + d % 50));
        if (d % 3 != 0) m["budgetedRepayment"] = static_cast<double>(500 * (1 + d % 4));
        // Half-point steps: debt 7 gets 3.5. Multiples of 5 have no rate at all, so a rate of zero
        // is never written.
        if (d % 5 != 0) m["interestRate"] = static_cast<double>(d % 20) / 2;
        m["date"] = isoString(end.addDays(-30 * (1 + d % 24))).toStdString();
        // Runs from 60 days before the end in steps of a week, so debts whose index has a
        // remainder below 9 by 40 are past due at the end of the account. Every fourth debt has no
        // due date.
        if (d % 4 != 3) m["dueDate"] = dayString(end.date().addDays(-60 + 7 * (d % 40))).toStdString();
        if (shape.people > 0) m["personSyncId"] = idOf("person", d % shape.people).toStdString();
        m["walletSyncId"] = idOf("wallet", d % shape.wallets()).toStdString();
        m["isSettled"] = d % 10 == 9;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::debts, m, stamp));
    }
    // Payments need a debt to point at, so none are made without debts, whatever number was asked
    // for.
    for (int p = 0; shape.debts > 0 && p < shape.debtPayments; ++p) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("debtPayment", p).toStdString();
        m["debtSyncId"] = idOf("debt", p % shape.debts).toStdString();
        // Gives 0.50 to 400.49.
        m["amount"] = static_cast<double>(50 + rng() % 40000) / 100;
        m["date"] = isoString(end.addSecs(-when(rng))).toStdString();
        m["walletSyncId"] = idOf("wallet", p % shape.wallets()).toStdString();
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::debtPayments, m, stamp));
    }
    // Rules of every shape the matcher scores: by name, by phone, with amount and time windows, generic
    // windows, some ignoring and some posting at once.
    for (int r = 0; r < shape.contactRules; ++r) {
        OrderedJson m = OrderedJson::object();
        stamp = stamps.next();
        m["syncId"] = idOf("rule", r).toStdString();
        m["name"] = "Rule " + std::to_string(r + 1);
        switch (r % 5) {
        // Two neighbouring surnames. Some equal a party of the messages above: rule 5 is ZETA ETA
        // and rule 20 is GAMMA DELTA.
        case 0: m["match"] = std::string(surnames[r % kSurnames]) + " " + surnames[(r + 1) % kSurnames]; break;
        case 1: m["match"] = "07" + std::to_string(10000000 + static_cast<int>(rng() % 89999999)); break;
        case 2: m["match"] = "shop " + std::to_string(r); break;
        // No match key is written, so the rule names nobody.
        case 3: break; // generic
        default: m["match"] = std::string(surnames[r % kSurnames]); break;
        }
        // Where a rule has both limits the lower one stays below the upper, as it is at most 600
        // and the upper at least 5,000. Rule 12 gets 500 and 8,000.
        if (r % 3 == 0) m["minAmount"] = static_cast<double>(100 * (r % 7));
        if (r % 4 == 0) m["maxAmount"] = static_cast<double>(5000 + 1000 * (r % 9));
        if (r % 6 == 0) {
            // The window runs over midnight: its start is later in the day than its end.
            m["fromTime"] = "22:00";
            m["toTime"] = "06:00";
        }
        m["expenseCategorySyncId"] = idOf("category", r % shape.categories()).toStdString();
        // Category 5 is an income category by the rule in the category loop, and it always exists
        // because there are at least 40.
        if (r % 2 == 0) m["incomeCategorySyncId"] = idOf("category", 5).toStdString();
        if (shape.people > 0) m["personSyncId"] = idOf("person", r % shape.people).toStdString();
        m["isIgnored"] = r % 17 == 0;
        // Falls on the same rules as the shop matches in the switch above.
        m["autoApprove"] = r % 5 == 2;
        m["updatedAt"] = stamp.toStdString();
        rows.push_back(row(Kind::contactRules, m, stamp));
    }
    return rows;
}

// Keeps the order of the rows and carries their flags over. Each text must parse, since the result
// is dereferenced directly; those made by row() come straight from dump().
std::vector<StoredRecord> storedRows(const std::vector<GeneratedRow>& rows) {
    std::vector<StoredRecord> out;
    out.reserve(rows.size());
    RecordArena arena; // as a load of the account file holds them
    for (const auto& r : rows)
        out.push_back({r.kind, *arena.parse(r.json), r.updatedAt, r.deleted, r.dirty});
    return out;
}

// waitFor runs an event loop until the batch is done, so the caller can go on to checkpoint or
// close the database as soon as this returns.
void writeAccount(LocalDb& db, const AccountShape& shape) {
    auto written = db.putAll(storedRows(generateAccount(shape)));
    QCoro::waitFor(written);
}

// A variable set to nothing counts as unset. The fallback asks for the program's directory, which
// needs the application object to exist.
QString fixtureFolder() {
    const QString set = qEnvironmentVariable("ELMARO_BENCH_FIXTURES");
    return set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fixtures")) : set;
}

std::shared_ptr<LocalDb> openCachedAccount(LocalDbFactory& factory, const QString& folder, const QString& key,
                                           const AccountShape& shape) {
    // What a small account of the same shape holds: a generator that changed gives another file name.
    AccountShape small = shape;
    // Keeps the fingerprint cheap, as it is computed on every call. Sizes derived from the
    // transactions shrink too, to 20 messages and 10 transfers for instance, so a change to the
    // generator that shows only in later rows leaves the name as it was.
    small.transactions = 200;
    // Covers the generated rows and not how the database lays them out, so a change of file layout
    // alone does not lead to a new file.
    QCryptographicHash fingerprint(QCryptographicHash::Sha1);
    for (const GeneratedRow& r : generateAccount(small)) {
        fingerprint.addData(r.kind.toUtf8());
        fingerprint.addData(QByteArrayView(r.json.data(), static_cast<qsizetype>(r.json.size())));
        fingerprint.addData(r.updatedAt.toUtf8());
    }
    // The real transaction count is in the name because the fingerprint was taken with 200;
    // without it, accounts of different sizes would share a file. The key tells callers apart.
    const QString name = QStringLiteral("%1-%2-%3.db")
                             .arg(key)
                             .arg(shape.transactions)
                             .arg(QString::fromLatin1(fingerprint.result().toHex().left(12)));
    QDir().mkpath(fixtureFolder());
    const QString kept = QDir(fixtureFolder()).filePath(name);
    if (!QFileInfo::exists(kept)) {
        std::fprintf(stderr, "generating %s (once)\n", qPrintable(kept));
        QTemporaryDir scratch;
        {
            // A factory of its own, in a scope of its own: the database handle and the factory are
            // released before the file is copied, while the scratch folder lives on until the copy
            // is made.
            LocalDbFactory own(scratch.path());
            auto db = QCoro::waitFor(own.open(key));
            writeAccount(*db, shape);
            // Has to come before the copy below, which takes the one file named by fileName(key)
            // and nothing beside it.
            db->checkpoint();
        }
        // The file gets its final name only after it has been copied in full, since the test above
        // takes that name as proof of a finished account. An interrupted run leaves a .part file,
        // which is removed first because QFile::copy does not overwrite.
        const QString part = kept + QStringLiteral(".part");
        QFile::remove(part);
        QFile::copy(QDir(scratch.path()).filePath(LocalDbFactory::fileName(key)), part);
        QFile::rename(part, kept);
    }
    const QString copy = QDir(folder).filePath(LocalDbFactory::fileName(key));
    // Clears the copy of an earlier run, for the same reason as above. Opening comes last so that
    // the factory finds the fresh copy, and the kept file itself is never opened.
    QFile::remove(copy);
    QFile::copy(kept, copy);
    return QCoro::waitFor(factory.open(key));
}

} // namespace elmaro::bench
