#pragma once
// The immutable snapshot of the open account's records: every stored row (tombstones included) by kind and
// id, typed lists of the live records in fixed orders, lookups by id and counts. A changed snapshot shares
// each kind it did not touch, with the lists already built for it, and derives the dated lists of a kind it
// touched from the previous snapshot's lists; counts of changes waiting are kept per kind as rows change.

#include "core/utils/clock.h"
#include "data/local/loaded_rows.h"
#include "data/local/stored_record.h"
#include "data/models/views.h"
#include "data/store/dated_list.h"
#include "data/store/record_key.h"
#include "data/store/record_table.h"
#include "data/store/transfer_facts.h"
#include "data/store/txn_facts.h"
#include "data/store/txn_facts_reading.h"
#include "data/store/wallet_sums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace elmaro {

class DataSet {
    struct Passkey {};

public:
    using Ptr = std::shared_ptr<const DataSet>;
    using TxnList = DatedList<Txn, TxnFacts>;
    using TransferList = DatedList<Transfer, TransferFacts>;

    struct KindState;
    struct KindSlot {
        QString kind;
        std::shared_ptr<const KindState> state;
    };

    // `clock` gives "now" to records whose date is absent or unreadable.
    DataSet(Passkey, std::shared_ptr<const Clock> clock, std::vector<KindSlot> kinds, bool loaded,
            std::int64_t revision);

    // Shown while the rows are read: no records, not loaded, revision 0.
    static Ptr loading(std::shared_ptr<const Clock> clock);
    // No account open: no records, loaded, revision 0.
    static Ptr empty(std::shared_ptr<const Clock> clock);
    // Rows grouped by kind in row order, keyed by the text of each map's "syncId"; loaded, revision 0.
    static Ptr fromRecords(std::vector<StoredRecord> rows, std::shared_ptr<const Clock> clock);
    // The same from an account's rows as the store read them; `facts`, when given, is what LocalDb::load
    // read of them with it, and gives its "now" to the transactions' list.
    static Ptr fromLoaded(StoredRows rows, std::shared_ptr<const Clock> clock,
                          std::shared_ptr<TxnFactsReading> facts = {});
    // Upserts stored under their kind and id (kinds made as needed), then the removed keys deleted; a key
    // both upserted and removed ends removed. Revision + 1; loaded as the receiver is.
    Ptr withRecords(std::vector<StoredRecord> upserts, std::vector<RecordKey> removed = {}) const;

    bool loaded() const { return loaded_; }
    std::int64_t revision() const { return revision_; }
    const Clock& clock() const { return *clock_; }

    // Kinds in snapshot order.
    QStringList kinds() const;
    // The kind's rows by id in snapshot order, tombstones included; empty for a kind with none.
    RecordTable recordsOf(const QString& kind) const;
    std::optional<StoredRecord> record(const QString& kind, const QString& syncId) const;
    // Every row, kind by kind in snapshot order, tombstones included.
    std::vector<StoredRecord> allRecords() const;

    // Live records as views, built on first use and kept.
    const QList<Wallet>& wallets() const;       // active before archived, sortOrder, name lower-cased
    const QList<Category>& categories() const;  // sortOrder, name as it is
    const TxnList& transactions() const;        // newest first
    const TransferList& transfers() const;
    const QList<Budget>& budgets() const;       // snapshot order
    const QList<Recurring>& recurring() const;
    const QList<Goal>& goals() const;
    const DatedList<GoalContribution>& contributions() const;
    const QList<Debt>& debts() const;
    const DatedList<DebtPayment>& debtPayments() const;
    const QList<MoneyEvent>& events() const;
    const QList<Person>& people() const; // name lower-cased
    const QList<MessageSource>& messageSources() const;
    const QList<ContactRule>& contactRules() const;    // name lower-cased
    const DatedList<PendingMessage>& messages() const; // "receivedAt" newest first

    // Money moved per wallet, whatever the dates: by every live transaction's "amount" (its
    // "walletSyncId"), and by every live transfer (its amount into "toWalletSyncId", its amount and fee
    // out of "fromWalletSyncId"). Built from the list on first use; a later snapshot derives its own from
    // this one's and the rows it changed, so balances after a save cost the save, not the account.
    const WalletSums& transactionsByWallet() const;
    const WalletSums& transfersByWallet() const;
    // Builds what the pages read first of a large snapshot and would otherwise build on first use: the
    // transactions' and transfers' lists and their sums by wallet, the messages' list and the count of those
    // pending, on a few threads. For a snapshot made off the window thread (a large batch's); an open's
    // snapshot comes with them.
    void buildFirstFigures() const;
    // Whether the transactions' and the transfers' lists are built, so that no first use sorts them.
    bool movesListed() const;

    // Messages whose status is "Pending".
    int pendingMessageCount() const;
    // The live settings record with the latest "updatedAt" (then the greatest syncId), so every device
    // reads the same one; without one, a view over {"syncId": ""}.
    Prefs prefs() const;

    const QHash<QString, Wallet>& walletById() const;
    const QHash<QString, Category>& categoryById() const;
    const QHash<QString, MoneyEvent>& eventById() const;
    const QHash<QString, Person>& personById() const;
    const QHash<QString, Goal>& goalById() const;
    const QHash<QString, Debt>& debtById() const;

    // A value computed from the live transactions alone, built on first use under `tag` and kept for every
    // later snapshot whose transactions did not change, so the pages that share it share one pass.
    std::shared_ptr<const void> fromTransactions(const void* tag,
                                                 const std::function<std::shared_ptr<const void>()>& build) const;
    // The same for a value computed from the live records of one kind alone (contributions by goal,
    // payments by debt): kept for every later snapshot whose rows of that kind did not change.
    std::shared_ptr<const void> fromKind(const QString& kind, const void* tag,
                                         const std::function<std::shared_ptr<const void>()>& build) const;

    // Dirty rows of every kind, tombstones included; dirty messages count only while the settings
    // synchronise them.
    int pendingChanges() const;

private:
    // Rows moved out of their places into the kinds' tables.
    // `listFirst`: the transactions' list is built beside the tables rather than on first use.
    // `discardMoved`: the rows are in one mapped block (largemem), whose pages are handed back as the
    // tables move the rows out; the rows are left moved-from (or zero bytes, the same state).
    static Ptr fromRows(std::span<StoredRecord> rows, std::shared_ptr<const Clock> clock, bool listFirst,
                        TxnFactsReading* facts, bool discardMoved = false);
    const KindState* stateOf(const QString& kind) const;
    // The transfers' list and their sums by wallet.
    void buildTransfers() const;
    template <class V> QList<V> live(const QString& kind) const;

    std::shared_ptr<const Clock> clock_;
    std::vector<KindSlot> kinds_;
    bool loaded_;
    std::int64_t revision_;
};

} // namespace elmaro
