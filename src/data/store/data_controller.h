#pragma once
// The single writer of records: stamps ids and times, installs the new snapshot at once, writes the changed
// rows to the account's database in one batch, then asks the synchronisation to run soon. A write that
// fails puts its rows back as they were (unless written again meanwhile) and raises. Holds the current
// DataSet, replaced whole on every change.
//
// Rows the store could not read, and a damaged file it set aside, are told to the user as a notice once
// the account's rows are in; the account stays open on what could be read.

#include "core/utils/clock.h"
#include "data/local/local_db.h"
#include "core/json/record.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"
#include "data/store/record_key.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace elmaro {

class AccountDatabase;

class DataController : public QObject {
    Q_OBJECT
public:
    static inline const QString damagedDemoMessage = QStringLiteral(
        "The demo's data file on this device was damaged. It was kept aside and the demo was set up again.");
    // The notice of a damaged account file: where it was kept aside, how many of its records were kept on
    // this device, how many could not be read and whether changes not yet synced went with them (when
    // that could be read; else that they may have).
    static QString damagedFileNotice(const QString& keptAt, int kept, std::optional<int> lost,
                                     std::optional<int> lostUnsynced);
    // "<n> records on this device could not be read and were left out." (one record: "was").
    static QString unreadableMessage(int count);

    DataController(AccountDatabase& account, std::shared_ptr<const Clock> clock, QObject* parent = nullptr);

    const DataSet::Ptr& state() const { return state_; }
    // Called after every successful write outside the demo (the synchronisation's scheduleSoon).
    void setAfterChange(std::function<void()> hook) { afterChange_ = std::move(hook); }

    // The open account's database; raises StateError "No account is open." without one.
    std::shared_ptr<LocalDb> db() const;

    // Saves one record and returns its id: the map's "syncId" when it is non-empty text, else a new one.
    [[nodiscard]] QCoro::Task<QString> save(QString kind, Record map);
    [[nodiscard]] QCoro::Task<> saveAll(std::vector<RecordChange> changes);
    [[nodiscard]] QCoro::Task<> deleteRecord(QString kind, QString syncId);
    [[nodiscard]] QCoro::Task<> deleteAll(std::vector<RecordKey> keys);
    // The rows saveAll writes for the changes: a text "syncId" kept (else a new one), "updatedAt" now,
    // "deleted" gone, every amount at whole cents (amount_gate.h). Raises before stamping anything when a
    // syncId is present but not text, or AmountRefused when an amount is no number or above the largest
    // amount. Reads no member, so a worker thread may stamp a large import.
    static std::vector<StoredRecord> stampChanges(std::vector<RecordChange> changes, const QString& now, bool dirty);
    // Deletions, then rows stamped by stampChanges, as one batch: one snapshot, one store transaction. A key
    // both deleted and saved ends saved.
    [[nodiscard]] QCoro::Task<> writeBatch(std::vector<RecordKey> deletions, std::vector<StoredRecord> rows);
    // Whether saved rows are dirty: every account but the demo.
    bool savesDirty() const { return !isDemo(); }
    // Installs a snapshot built elsewhere (after its writer wrote the database) and returns it.
    DataSet::Ptr replace(DataSet::Ptr set);

signals:
    void changed();
    // The open account's rows could not be read; the snapshot stays loading.
    void loadFailed();
    // A plain message for the user about the account's stored data.
    void notice(const QString& text);
    // A server account's damaged file was replaced by an empty one: its records are to be downloaded
    // again (the fresh file holds no sync cursor).
    void freshFile();

private:
    struct Prior {
        RecordKey key;
        std::optional<StoredRecord> row;
    };

    void rebuild();
    QCoro::Task<> load(std::shared_ptr<LocalDb> db, std::uint64_t generation);
    void install(DataSet::Ptr set);
    // Installs the current state with the change applied; while rows are loading, also keeps the change
    // for the loaded snapshot.
    void apply(std::vector<StoredRecord> upserts, std::vector<RecordKey> removed);
    std::vector<Prior> priorOf(const std::vector<RecordKey>& keys) const;
    static std::vector<Prior> priorIn(const DataSet& set, const std::vector<RecordKey>& keys);
    // A batch's rows, removals and the rows its keys held before, once its snapshot is installed.
    struct Applied {
        std::vector<StoredRecord> rows;
        std::vector<RecordKey> removed;
        std::vector<Prior> prior;
    };
    // Installs the batch applied to the current snapshot, as apply does. A large one is built off the
    // interface thread (its transactions listed there too) and installed when ready, unless another
    // snapshot was installed meanwhile: then it is applied to that one here. Raises when the account closed.
    QCoro::Task<Applied> applyBatch(std::vector<StoredRecord> rows, std::vector<RecordKey> removed);
    // Installs the rows at once (before any wait), then writes them in one batch.
    QCoro::Task<> upsertAndWrite(std::vector<StoredRecord> rows);
    // Writes the batch (its rows were installed already); when it fails, restores and raises.
    QCoro::Task<> commit(LocalDbBatch batch, std::vector<Prior> prior, bool thenSync);
    // After a failed write: each row of the batch that still holds what the write put there gets its
    // prior row back (or goes when it had none).
    void restore(const std::vector<Prior>& prior, const std::vector<StoredRecord>& written);
    bool isDemo() const;
    void afterChange();

    AccountDatabase& account_;
    std::shared_ptr<const Clock> clock_;
    std::function<void()> afterChange_;
    std::shared_ptr<LocalDb> db_;
    std::uint64_t generation_ = 0;
    DataSet::Ptr state_;
    bool loading_ = false;
    std::vector<std::pair<std::vector<StoredRecord>, std::vector<RecordKey>>> whileLoading_;
};

} // namespace elmaro
