#pragma once
// Synthetic accounts for benchmarks: wallets, a category tree, N transactions spread over years, transfers,
// budgets, recurring items and SMS messages (with senders, contact rules and people when asked for), all
// deterministic for a given seed.

#include "data/local/local_db.h"
#include "data/local/local_db_factory.h"
#include "data/local/stored_record.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace elmaro::bench {

struct GeneratedRow {
    QString kind;
    std::string json; // the record map as JSON text
    QString updatedAt;
    bool deleted = false;
    bool dirty = false;
};

struct AccountShape {
    int transactions = 1000;
    int years = 3;
    std::uint32_t seed = 42;
    // Proportional sizes, derived from the number of transactions unless set.
    int wallets() const { return 4 + transactions / 20000; }
    int categories() const { return 40 + transactions / 5000; }
    int transfers() const { return transactions / 20; }
    int budgets() const { return 10 + transactions / 2000; }
    int recurring() const { return 5 + transactions / 10000; }
    int messageCount = 0; // 0: derived from the transactions
    int messages() const { return messageCount > 0 ? messageCount : transactions / 10; }
    // The SMS import's records, none unless asked for: the ten default senders (each linked to a wallet),
    // contact rules and people.
    bool senders = false;
    int contactRules = 0;
    int people = 0;
    // The monthly budgets are those of December 2025, a year before the account's last month, still
    // repeating: the roll-forward has a year of periods to write.
    bool budgetsYearBehind = false;
    // Events, none unless asked for: every fifth transaction is tagged with one of them in turn, and
    // one in fifty with a recurring item.
    int events = 0;
    // Every recurring item records itself, due three months before the account's last month.
    bool recurringAutoBehind = false;
    // Transactions tagged with a person, none unless asked for (and only with people): evenly spread over
    // the transactions; the first person carries the first 2,000 of them, the others share the rest in turn.
    int personTagged = 0;
    // Debts and their payments, none unless asked for: each debt names a person in turn (with people),
    // alternates borrowed and lent, and every payment pays a debt in turn.
    int debts = 0;
    int debtPayments = 0;
    // Savings goals and their contributions (spread over the goals in turn), none unless asked for.
    int goals = 0;
    int goalContributions = 0;
};

// The rows of one account, kind by kind. Each row has its own update time, as rows saved one by one do.
std::vector<GeneratedRow> generateAccount(const AccountShape& shape);

// The rows as the local store keeps them.
std::vector<StoredRecord> storedRows(const std::vector<GeneratedRow>& rows);

// Writes a generated account into an account file in one batch and waits for it; the calling thread must
// be able to run a Qt event loop (a QCoreApplication exists).
void writeAccount(LocalDb& db, const AccountShape& shape);

// The folder where generated account files are kept between runs: $ELMARO_BENCH_FIXTURES, else
// "fixtures" beside the benchmark program.
QString fixtureFolder();

// A fresh copy of the account file of `shape` under `key` in `folder`, opened by `factory` (whose folder it
// is). The file is generated once into the fixture folder, named by the key, the size and a fingerprint of
// what the generator makes, and copied from there on later runs, so a benchmark may change its copy.
std::shared_ptr<LocalDb> openCachedAccount(LocalDbFactory& factory, const QString& folder, const QString& key,
                                           const AccountShape& shape);

} // namespace elmaro::bench
