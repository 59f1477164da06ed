/*
 * Builds a starter set of records and writes it once. ensure asks the database for the seeded mark
 * and, unless it is "1", hands the records from rows together with the mark to one write batch.
 * Inside rows the order matters: categories and wallets come first, because they fill the
 * name-to-id maps in which the transactions, transfers, budgets and the recurring item look up
 * their links. Dates are counted from the day of the moment passed in.
 */
#include "data/local/demo_seed.h"

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"

#include <QHash>

namespace elmaro {

namespace {

// The name is more than a label: rows derives the category's id from it, and other tables refer to
// it by this text. A parent has to stand above its children; a child placed first would get a null
// parentSyncId.
struct CategoryRow {
    const char* name;
    const char* type;
    const char* icon;
    const char* color;
    const char* parent;   // nullptr for a top-level category
    const char* keywords; // nullptr for none
};

// Emoji are written as code points; U+FE0F asks for the emoji presentation, U+200D joins a sequence.
const CategoryRow kCategories[] = {
    {"Food & Beverage", "Expense", "\U0001F37D\uFE0F", "#F59E0B", nullptr,
     "food,lunch,dinner,breakfast,snack"},
    {"Restaurants", "Expense", "\U0001F35C", "#F59E0B", "Food & Beverage", "restaurant,hotel,kfc,pizza,java"},
    {"Caf\u00E9", "Expense", "\u2615", "#F59E0B", "Food & Beverage", "cafe,coffee,tea"},
    {"Groceries", "Expense", "\U0001F6D2", "#F59E0B", "Food & Beverage",
     "naivas,carrefour,quickmart,supermarket,groceries"},
    {"Bills & Utilities", "Expense", "\U0001F9FE", "#3B82F6", nullptr, "bill"},
    {"Rent", "Expense", "\U0001F3E0", "#3B82F6", "Bills & Utilities", "rent,landlord"},
    {"Electricity", "Expense", "\u26A1", "#3B82F6", "Bills & Utilities", "kplc,token,electricity"},
    {"Water", "Expense", "\U0001F4A7", "#3B82F6", "Bills & Utilities", "water"},
    {"Internet", "Expense", "\U0001F310", "#3B82F6", "Bills & Utilities", "wifi,internet,zuku,faiba"},
    {"Phone Bill", "Expense", "\U0001F4F1", "#3B82F6", "Bills & Utilities", "airtime,bundles"},
    {"Transportation", "Expense", "\U0001F68C", "#0EA5E9", nullptr, "fare,matatu,bus,transport"},
    {"Taxi & Boda", "Expense", "\U0001F6F5", "#0EA5E9", "Transportation", "uber,bolt,taxi,boda"},
    {"Car Fuel", "Expense", "\u26FD", "#0EA5E9", "Transportation", "fuel,petrol,diesel"},
    {"Shopping", "Expense", "\U0001F6CD\uFE0F", "#EC4899", nullptr, "shopping,jumia"},
    {"Clothing", "Expense", "\U0001F455", "#EC4899", "Shopping", "clothes,shirt,dress"},
    {"Electronics", "Expense", "\U0001F4BB", "#EC4899", "Shopping", "laptop,charger,electronics"},
    {"Health", "Expense", "\U0001F48A", "#EF4444", nullptr, "hospital,clinic,doctor,pharmacy"},
    {"Personal Care", "Expense", "\U0001F486", "#D946EF", nullptr, "salon,spa"},
    {"Barber", "Expense", "\U0001F488", "#D946EF", "Personal Care", "barber,haircut"},
    {"Education", "Expense", "\U0001F393", "#8B5CF6", nullptr, "school,fees,course"},
    {"Entertainment", "Expense", "\U0001F3AC", "#A855F7", nullptr, "movie,cinema,games"},
    {"Subscriptions", "Expense", "\U0001F501", "#A855F7", "Entertainment", "netflix,spotify,youtube,showmax"},
    {"Family", "Expense", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "#14B8A6", nullptr, "family"},
    {"Gifts & Donations", "Expense", "\U0001F381", "#F43F5E", nullptr, "gift,donation,harambee"},
    {"Offering", "Expense", "\U0001F64F", "#F43F5E", "Gifts & Donations", "offering"},
    {"Tithe", "Expense", "\u26EA", "#F43F5E", "Gifts & Donations", "tithe"},
    {"Savings & Investment", "Expense", "\U0001F4C8", "#10B981", nullptr, "invest,shares"},
    {"Group Savings", "Expense", "\U0001F465", "#10B981", "Savings & Investment", "chama,sacco"},
    {"Fees & Charges", "Expense", "\U0001F3E6", "#64748B", nullptr, "charge,fee,transaction cost"},
    {"Travel", "Expense", "\u2708\uFE0F", "#06B6D4", nullptr, "flight,trip,travel"},
    {"Debt Repayment", "Expense", "\U0001F4B8", "#F97316", nullptr, "repay,fuliza,hustler fund"},
    {"Others", "Expense", "\U0001F4E6", "#94A3B8", nullptr, nullptr},
    {"Salary", "Income", "\U0001F4BC", "#16A34A", nullptr, "salary,wages"},
    {"Business", "Income", "\U0001F3EA", "#16A34A", nullptr, "sales,business"},
    {"Freelance", "Income", "\U0001F9D1\u200D\U0001F4BB", "#16A34A", nullptr, "freelance,task,gig"},
    {"Interest", "Income", "\U0001F4B0", "#16A34A", nullptr, "interest,dividend"},
    {"Gifts Received", "Income", "\U0001F381", "#16A34A", nullptr, "gift"},
    {"Other Income", "Income", "\U0001F4B5", "#16A34A", nullptr, nullptr},
    {"Incoming transfer", "Transfer", "\u2B07\uFE0F", "#64748B", nullptr, nullptr},
    {"Outgoing transfer", "Transfer", "\u2B06\uFE0F", "#64748B", nullptr, nullptr},
    {"Adjust Balance", "Adjustment", "\u2696\uFE0F", "#64748B", nullptr, nullptr},
};

struct WalletRow {
    const char* name;
    const char* type;
    int initialBalance;
    const char* icon;
};

const WalletRow kWallets[] = {
    {"Cash", "Cash", 3000, "\U0001F4B5"},
    {"M-Pesa", "Mobile Money", 1500, "\U0001F4F1"},
    {"Equity Bank", "Bank Account", 25000, "\U0001F3E6"},
};

// daysAgo counts within one pass, before rows adds the pass's offset. A negative amount is
// spending, a positive one income. category and wallet must repeat a name from the tables above
// exactly.
struct TxnRow {
    int daysAgo;
    double amount;
    const char* category;
    const char* wallet;
    const char* note;
};

// One pass; the pass's transfer follows the salary.
const TxnRow kSalary = {25, 57000, "Salary", "Equity Bank", "Monthly salary"};
// Per pass the mobile money wallet spends 20000 + 4500 + 1200 + 8000 + 2000 + 650 = 36350, which
// the transfer of 38000 in rows covers. Raising a row here may call for a larger transfer, or that
// wallet can fall below zero.
const TxnRow kSpending[] = {
    {24, -20000, "Rent", "M-Pesa", "Rent"},
    {20, -4500, "Groceries", "M-Pesa", "Naivas shopping"},
    {18, -1200, "Electricity", "M-Pesa", "KPLC tokens"},
    {15, -8000, "Tithe", "M-Pesa", "Tithe"},
    {12, -2000, "Group Savings", "M-Pesa", "Chama contribution"},
    {9, -650, "Taxi & Boda", "M-Pesa", "Bolt to town"},
    {6, -1100, "Subscriptions", "Equity Bank", "Netflix"},
    {4, -350, "Caf\u00E9", "Cash", "Coffee with a friend"},
    {2, 4500, "Freelance", "M-Pesa", "Logo design task"},
    {1, -280, "Transportation", "Cash", "Matatu fare"},
};

const QString kSeeded = QStringLiteral("seeded");

} // namespace

std::vector<StoredRecord> DemoSeed::rows(const QDateTime& now) {
    const QString stamp = isoString(now);
    const std::string stampText = stamp.toStdString();
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    auto atNoon = [&](int daysAgo) {
        return isoString(QDateTime(today.addDays(-daysAgo), QTime(12, 0), Qt::LocalTime)).toStdString();
    };
    auto day = [&](const QDate& d) { return dayString(d).toStdString(); };

    std::vector<StoredRecord> out;
    // The records all pass through here and so share one updatedAt, equal to the stamp in the
    // StoredRecord around it.
    auto add = [&](const QString& kind, OrderedJson map) {
        map["updatedAt"] = stampText;
        out.push_back({kind, Record::fromJson(map), stamp, false, false});
    };

    QHash<QString, std::string> categoryIds;
    int row = 0;
    for (const CategoryRow& c : kCategories) {
        ++row;
        const QString name = QString::fromUtf8(c.name);
        // Prefix and name give the same id on every seeding, unlike the newSyncId ids below.
        // Renaming a row therefore changes its id, and two rows of one name would share one.
        const std::string id = stableUuid(QStringLiteral("demo:category:") + name).toStdString();
        categoryIds.insert(name, id);
        OrderedJson m = OrderedJson::object();
        m["syncId"] = id;
        m["name"] = c.name;
        m["type"] = c.type;
        m["icon"] = c.icon;
        m["color"] = c.color;
        // A top-level row and a parent name not found both end as constEnd, so one comparison
        // covers them. An insert before parent is used could invalidate the iterator.
        const auto parent =
            c.parent ? categoryIds.constFind(QString::fromUtf8(c.parent)) : categoryIds.constEnd();
        m["parentSyncId"] = parent != categoryIds.constEnd() ? OrderedJson(*parent) : OrderedJson(nullptr);
        // A null char pointer has to become a JSON null here, since a JSON string cannot be built
        // from it.
        m["keywords"] = c.keywords ? OrderedJson(c.keywords) : OrderedJson(nullptr);
        m["sortOrder"] = 10 * row;
        m["isSystem"] = true;
        add(Kind::categories, std::move(m));
    }
    // value() gives an empty string for an unknown name, so a misspelt category in a table would
    // be stored as an empty link without any error.
    auto categoryId = [&](const char* name) { return categoryIds.value(QString::fromUtf8(name)); };

    QHash<QString, std::string> walletIds;
    for (const WalletRow& w : kWallets) {
        const std::string id = newSyncId().toStdString();
        walletIds.insert(QString::fromUtf8(w.name), id);
        OrderedJson m = OrderedJson::object();
        m["syncId"] = id;
        m["name"] = w.name;
        m["type"] = w.type;
        m["currency"] = "KES";
        m["initialBalance"] = w.initialBalance;
        m["icon"] = w.icon;
        m["includeInTotal"] = true;
        add(Kind::wallets, std::move(m));
    }
    auto walletId = [&](const char* name) { return walletIds.value(QString::fromUtf8(name)); };

    auto transaction = [&](const TxnRow& t, int offset) {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["amount"] = t.amount;
        m["date"] = atNoon(offset + t.daysAgo);
        m["categorySyncId"] = categoryId(t.category);
        m["walletSyncId"] = walletId(t.wallet);
        m["note"] = t.note;
        add(Kind::transactions, std::move(m));
    };
    // The rows of a pass lie 25 days to 1 day back, so the two passes do not overlap: one covers
    // 25 to 1 days ago, the other 55 to 31.
    for (const int offset : {0, 30}) {
        transaction(kSalary, offset);
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["fromWalletSyncId"] = walletId("Equity Bank");
        m["toWalletSyncId"] = walletId("M-Pesa");
        m["amount"] = 38000;
        m["fee"] = 0;
        // Nine o'clock 24 days back falls after the salary of the day before and ahead of the rent
        // at noon. Moved past noon in the older pass, it would let the rent of 20000 meet a wallet
        // that starts at 1500.
        m["date"] =
            isoString(QDateTime(today.addDays(-(offset + 24)), QTime(9, 0), Qt::LocalTime)).toStdString();
        add(Kind::transfers, std::move(m));
        for (const TxnRow& t : kSpending)
            transaction(t, offset);
    }

    // Each entry holds the budget's name, then its category's name and the limit: the budget Food
    // points at the category Food & Beverage with 6000.
    const std::pair<const char*, std::pair<const char*, int>> budgets[] = {
        {"Food", {"Food & Beverage", 6000}}, {"Transport", {"Transportation", 4000}}};
    for (const auto& [name, limit] : budgets) {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["name"] = name;
        m["categorySyncId"] = categoryId(limit.first);
        m["amount"] = limit.second;
        m["currency"] = "KES";
        m["period"] = "Monthly";
        m["year"] = today.year();
        m["month"] = today.month();
        m["startDate"] = day(monthStart);
        m["isRepeating"] = true;
        add(Kind::budgets, std::move(m));
    }

    // Declared outside the blocks because the contribution below links to the goal by it; that
    // entry puts 12000 towards the target of 43000.
    const std::string goalId = newSyncId().toStdString();
    {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = goalId;
        m["name"] = "Fridge";
        m["icon"] = "\U0001F9CA";
        m["targetAmount"] = 43000;
        m["currency"] = "KES";
        m["groupName"] = "Home Stuff";
        m["priority"] = "High";
        m["deadline"] = day(monthStart.addMonths(4));
        add(Kind::goals, std::move(m));
    }
    {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["goalSyncId"] = goalId;
        m["amount"] = 12000;
        m["date"] = day(today.addDays(-10));
        add(Kind::goalContributions, std::move(m));
    }
    // Shared with the payment below, which sets 500 against the 1500 borrowed.
    const std::string debtId = newSyncId().toStdString();
    {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = debtId;
        m["name"] = "Hustler Fund";
        m["type"] = "Borrowed";
        m["amount"] = 1500;
        m["currency"] = "KES";
        m["budgetedRepayment"] = 500;
        m["date"] = day(today.addDays(-40));
        add(Kind::debts, std::move(m));
    }
    {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["debtSyncId"] = debtId;
        m["amount"] = 500;
        m["date"] = day(today.addDays(-10));
        add(Kind::debtPayments, std::move(m));
    }
    {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = newSyncId().toStdString();
        m["name"] = "Rent";
        m["amount"] = -20000;
        m["categorySyncId"] = categoryId("Rent");
        m["walletSyncId"] = walletId("M-Pesa");
        m["frequency"] = "Monthly";
        m["interval"] = 1;
        // The fifth of next month: seeded on 20 March this gives 5 April, so the rent starts out
        // not yet due.
        m["nextDueDate"] = day(monthStart.addMonths(1).addDays(4));
        m["isBill"] = true;
        // With autoCreate off, FinanceMath::dueRecurring passes over this item and does not post
        // it by itself.
        m["autoCreate"] = false;
        m["remindDaysBefore"] = 3;
        m["isActive"] = true;
        add(Kind::recurring, std::move(m));
    }
    return out;
}

// db is taken by value, so the coroutine's own shared pointer keeps the database alive across both
// waits.
QCoro::Task<> DemoSeed::ensure(std::shared_ptr<LocalDb> db, const Clock& clock) {
    const QDateTime now = clock.now(); // read before the first wait: the clock is a reference
    // Calls are made before their co_await: GCC 12 mishandles temporaries inside a co_await expression.
    auto seeded = db->meta(kSeeded);
    // The mark decides, not the presence of records: once it is "1", demo data removed later is
    // not written again.
    if (co_await seeded == QStringLiteral("1")) co_return;
    LocalDbBatch batch;
    batch.put = rows(now);
    // The mark travels with the rows it stands for. Written ahead of them, it would keep a later
    // call from seeding again if writing the rows then failed.
    batch.meta.emplace_back(kSeeded, QStringLiteral("1"));
    auto written = db->write(std::move(batch));
    co_await written;
}

} // namespace elmaro
