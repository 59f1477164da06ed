/*
 * Drives a sync from trigger to installed result. Timers, setAuto() and resyncAll() all lead to
 * syncNow(), which checks the guards, marks the status as running and turns the outcome or
 * exception of run() into a status and a text. run() saves due chores, pushes dirty rows, merges
 * the answer, writes it and then installs it in the data controller. Since the account, the data
 * or this object can change during any wait, coroutines hold a QPointer and the generation they
 * started under, and compare both after waiting.
 */
#include "data/sync/sync_controller.h"

#include "core/errors/api_exception.h"
#include "core/network/http_client.h"
#include "core/utils/dates.h"
#include "data/finance/finance_math.h"
#include "core/json/json_read.h"
#include "data/models/kind.h"
#include "data/store/data_controller.h"
#include "data/store/state_error.h"
#include "data/sync/lookups_controller.h"
#include "data/sync/sync_account.h"
#include "data/sync/sync_merge.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>

namespace elmaro {

namespace {

const QString kCursor = QStringLiteral("sync_cursor");
const QString kLast = QStringLiteral("sync_last");

// Either pointer may be null for a row that does not exist: two missing rows are the same, a
// missing and a present one are not.
bool sameRow(const StoredRecord* a, const StoredRecord* b) {
    if (!a || !b) return a == b;
    return a->kind == b->kind && sameVersion(*a, *b);
}

// Local wall time with no zone suffix; restoreLast() depends on this when it reads the text back
// as local time.
QString lastSyncText(const QDateTime& now) {
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

// What a finished run() hands to syncNow(), which makes the status, the notice and the toast text
// from it.
struct SyncController::Outcome {
    int sent = 0;
    int received = 0;
    int unreadable = 0;
    QList<SyncIssue> issues;
    QDateTime at;
};

QString SyncController::unreadableMessage(int count) {
    if (count == 1) return QStringLiteral("1 record from the server could not be read and was left out.");
    return QStringLiteral("%1 records from the server could not be read and were left out.").arg(count);
}

SyncController::SyncController(SyncAccount& account, DataController& data, LookupsController& lookups,
                               Preferences& prefs, std::shared_ptr<const Clock> clock, TimerSource& timers,
                               QObject* parent)
    : QObject(parent), account_(account), data_(data), lookups_(lookups), prefs_(prefs),
      clock_(std::move(clock)), soonTimer_(timers.create(this)), autoTimer_(timers.create(this)) {
    soonTimer_->setSingleShot(true);
    soonTimer_->setInterval(soonDelay);
    autoTimer_->setInterval(autoEvery);
    // A change saved while a run is under way is not in that run's push: try again after the debounce
    // instead of leaving it to the periodic timer.
    connect(soonTimer_, &Timer::timeout, this, [this] {
        if (status_.running || held_) soonTimer_->start();
        else startQuietRun();
    });
    connect(autoTimer_, &Timer::timeout, this, &SyncController::startQuietRun);
    connect(&account_, &AccountDatabase::changed, this, [this] {
        // The database alone does not tell sessions apart, so the identity is compared as well; a
        // signal that changes neither leaves the current run and status alone.
        const auto selected = serverAccount() ? account_.database() : nullptr;
        if (selected != selected_ || (selected && account_.identity() != identity_)) build();
    });
    build();
}

bool SyncController::serverAccount() const {
    return account_.signedIn() && !account_.isDemo();
}

bool SyncController::autoSync() const {
    return prefs_.getBool(autoKey).value_or(true);
}

std::optional<KivoraApi> SyncController::_api() const {
    if (!serverAccount()) return std::nullopt;
    QPointer<SyncAccount> account(&account_);
    const QString token = account_.token().value_or(QString());
    // The hook keeps the token this client was made with, so a late 401 is reported against that
    // session and not a newer one. The account is held weakly because the client may outlive it.
    return KivoraApi(createDio(account_.serverUrl(), account_.clientConfig(), token, [account, token] {
        if (account) account->handleUnauthorized(token);
    }));
}

void SyncController::build() {
    selected_ = serverAccount() ? account_.database() : nullptr;
    identity_ = selected_ ? account_.identity() : 0;
    // From here on, a run or restore begun for the previous account fails its generation check.
    // The status can therefore be reset below without an old run writing over it.
    ++generation_;
    autoTimer_->stop();
    setStatus(SyncStatus{});
    if (!selected_) return;
    if (autoSync()) autoTimer_->start();
    restoreLast(selected_, generation_);
}

QCoro::Task<> SyncController::restoreLast(std::shared_ptr<LocalDb> db, quint64 generation) {
    QPointer<SyncController> guard(this);
    std::optional<QString> last;
    try {
        auto read = db->meta(kLast);
        last = co_await read;
    } catch (...) {
        co_return; // an unreadable file shows no last time; the run reports the failure
    }
    if (!last || !guard || generation != generation_) co_return;
    QDateTime at = QDateTime::fromString(*last, Qt::ISODateWithMs);
    if (!at.isValid()) co_return;
    at.setTimeSpec(Qt::LocalTime);
    setStatus(status_.copyWith(std::nullopt, at));
}

void SyncController::setStatus(SyncStatus status) {
    status_ = std::move(status);
    emit statusChanged();
}

void SyncController::startQuietRun() {
    // A QCoro task starts at once and goes on after its handle is dropped; a failed run shows in
    // status_, so nobody needs to wait for it.
    auto run = syncNow(true);
    Q_UNUSED(run)
}

void SyncController::scheduleSoon() {
    if (!autoSync()) return;
    // Starting again pushes the timeout back: changes at 0, 1 and 2 seconds give one run at 5
    // seconds.
    soonTimer_->start();
}

QCoro::Task<> SyncController::setAuto(bool on) {
    // Stored before the run below is started, because syncNow(true) reads the preference again and
    // would return at once if it were still off.
    prefs_.setBool(autoKey, on);
    soonTimer_->stop();
    autoTimer_->stop();
    if (on) {
        if (selected_) autoTimer_->start();
        startQuietRun();
    }
    // The status itself is unchanged; this emits statusChanged() so that listeners read autoSync()
    // again.
    setStatus(status_);
    co_return;
}

bool SyncController::hold() {
    // Holds do not nest: a second caller gets false and must not call release(), which would end
    // the first caller's hold.
    if (status_.running || held_) return false;
    held_ = true;
    emit statusChanged();
    return true;
}

void SyncController::release() {
    if (!held_) return;
    held_ = false;
    emit statusChanged();
}

QCoro::Task<std::optional<QString>> SyncController::resyncAll() {
    if (!serverAccount()) co_return std::nullopt;
    const std::shared_ptr<LocalDb> db = data_.db();
    auto cleared = db->setMeta(kCursor, std::nullopt);
    // Waited for before the run starts, so that run() reads no cursor and sends none.
    co_await cleared;
    auto run = syncNow();
    co_return co_await run;
}

QCoro::Task<std::optional<QString>> SyncController::syncNow(bool quiet, bool force) {
    // The guards and the lock are taken with no wait in between: at most one run at a time.
    if (quiet && !force && !autoSync()) co_return std::nullopt;
    std::optional<KivoraApi> api = _api();
    if (!api) co_return std::nullopt;
    if (status_.running || held_) co_return std::nullopt;
    std::shared_ptr<LocalDb> db;
    try {
        db = data_.db();
    } catch (const StateError&) {
        co_return std::nullopt;
    }
    if (!data_.state()->loaded()) co_return std::nullopt;
    setStatus(status_.copyWith(true, std::nullopt, std::nullopt, std::nullopt, true));

    QPointer<SyncController> guard(this);
    const quint64 generation = generation_;
    // The pointer is tested first, since generation_ cannot be read once this object is gone.
    auto current = [&] { return guard && generation == generation_; };
    std::optional<QString> failure;
    bool network = false;
    bool apiFailure = false;
    bool expired = false;
    try {
        auto exchange = run(*api, db, generation);
        const Outcome outcome = co_await exchange;
        if (!current()) co_return std::nullopt;
        // A fresh status rather than a copy, so the error and issues of an earlier run do not
        // linger.
        setStatus(SyncStatus{false, outcome.at, std::nullopt, false, outcome.issues});
        if (outcome.unreadable > 0) emit notice(unreadableMessage(outcome.unreadable));
        if (outcome.sent != 0 || outcome.received != 0)
            co_return QStringLiteral("Synced: %1 sent, %2 received.").arg(outcome.sent).arg(outcome.received);
        co_return QStringLiteral("Up to date.");
    } catch (const Abandoned&) {
        // Thrown by the checks in run() after the account changed or this object went; the status
        // is left as it is, because it no longer belongs to this run.
        co_return std::nullopt;
    } catch (const ApiException& e) {
        // A 401 has already signed the account out through the client's hook; whoever asked hears why,
        // whatever the server's own words.
        expired = e.statusCode() == 401;
        failure = expired ? ApiException::sessionExpiredMessage : e.message();
        network = e.network();
        apiFailure = true;
    } catch (const std::exception& e) {
        failure = QStringLiteral("Sync failed: ") + QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Sync failed: unknown error");
    }
    // A run that outlived its account reports nothing into the next one, but the caller of a run that
    // ended the account learns why.
    if (!current()) co_return expired && !quiet ? failure : std::nullopt;
    // A server failure gives the caller its own message, whereas for any other the detail goes
    // into the status and the caller gets a short text. Quiet runs return none in both cases, but
    // the status still shows the failure.
    if (apiFailure) {
        setStatus(status_.copyWith(false, std::nullopt, failure, network));
        co_return quiet ? std::nullopt : failure;
    }
    setStatus(status_.copyWith(false, std::nullopt, failure));
    co_return quiet ? std::nullopt : std::optional<QString>(QStringLiteral("Sync failed."));
}

QCoro::Task<SyncController::Outcome> SyncController::run(KivoraApi api, std::shared_ptr<LocalDb> db,
                                                         quint64 generation) {
    QPointer<SyncController> guard(this);
    // Called after each wait in this method; throwing leaves all remaining steps undone and ends
    // up in syncNow().
    auto check = [&] {
        if (!guard || generation != generation_) throw Abandoned{};
    };

    // Chores: due recurring postings and rolled budgets go out in this same run.
    {
        const DataSet::Ptr before = data_.state();
        std::vector<RecordChange> chores = FinanceMath::dueRecurring(*before);
        std::vector<RecordChange> rolled = FinanceMath::rollBudgets(*before);
        chores.insert(chores.end(), std::make_move_iterator(rolled.begin()),
                      std::make_move_iterator(rolled.end()));
        if (!chores.empty()) {
            auto saved = data_.saveAll(std::move(chores));
            co_await saved;
            check();
        }
    }

    // Read again after the chores were saved, so that their new dirty rows are part of this push.
    const DataSet::Ptr set = data_.state();
    const QStringList kinds = Kind::synced(set->prefs().syncSmsMessages());
    auto readCursor = db->meta(kCursor);
    const std::optional<QString> cursor = co_await readCursor;
    check();

    // Push set: the dirty rows of the synchronised kinds, as they were sent.
    std::vector<SyncPushed> sent;
    OrderedJson changes = OrderedJson::object();
    for (const QString& kind : kinds) {
        const RecordTable table = set->recordsOf(kind);
        if (table.dirtyCount() == 0) continue;
        // The reference holds for this pass only: adding the next kind to an ordered object can
        // move its earlier entries.
        OrderedJson& list = changes[kind.toStdString()];
        list = OrderedJson::array();
        table.forEachDirty([&](const StoredRecord& row) {
            OrderedJson wire = row.data.toJson();
            wire["updatedAt"] = row.updatedAt.toStdString();
            if (row.deleted) wire["deleted"] = true;
            list.push_back(std::move(wire));
            // The row is kept exactly as sent, so the merge can tell whether it was edited since.
            // An amount sent as 10 and changed to 12 during the wait no longer matches, stays
            // dirty and goes out with the next run.
            sent.push_back({kind, row.data.syncIdString(), row});
        });
    }

    auto exchange = api.sync(std::move(changes), cursor);
    const OrderedJson answer = co_await exchange;
    check();

    // Merged against the snapshot as it is now (edits made while waiting are in it).
    const DataSet::Ptr base = data_.state();
    SyncMerge merged = mergeSyncAnswer(answer, *base, kinds, sent, *clock_);
    // Equal reasons are counted together, so three records left out for one reason give one log
    // line with a 3.
    QMap<QString, int> leftOut;
    for (const QString& why : merged.leftOut) ++leftOut[why];
    for (auto it = leftOut.cbegin(); it != leftOut.cend(); ++it)
        qWarning("Sync: %d record(s) from the server left out: %s", it.value(), qUtf8Printable(it.key()));

    // Write rows, purges and the cursor in one transaction, queued before any later edit's write.
    std::vector<StoredRecord>& rows = merged.upserts;
    const std::vector<RecordKey>& gone = merged.removed;
    LocalDbBatch batch;
    // Copied, not moved, because the same rows are installed in memory after the write.
    batch.put = rows;
    for (const QString& kind : Kind::all()) {
        QStringList ids;
        for (const RecordKey& k : gone)
            if (k.kind == kind) ids.append(k.syncId);
        if (!ids.isEmpty()) batch.purge.emplace_back(kind, std::move(ids));
    }
    // Without a new cursor in the answer the stored one stays, and the next run asks from the same
    // point again.
    if (merged.cursor) batch.meta.emplace_back(kCursor, *merged.cursor);
    const QDateTime now = clock_->now();
    batch.meta.emplace_back(kLast, lastSyncText(now));
    auto written = db->write(std::move(batch));
    // Written before anything is installed: if the write fails, the exception skips the install
    // and the screens keep the snapshot they had.
    co_await written;
    check();

    // Install on top of the current snapshot, leaving every row that changed since base as it is now.
    const DataSet::Ptr latest = data_.state();
    std::vector<StoredRecord> installUps;
    std::vector<RecordKey> installGone;
    // Compares a row in the snapshot merged against with the same row now. If the user edits a row
    // while the batch is being written, the two differ and the server's version is not installed
    // over the edit. A row missing from both counts as untouched, which lets new server records
    // in.
    auto untouched = [&](const QString& kind, const QString& syncId) {
        if (latest.get() == base.get()) return true;
        return sameRow(latest->recordsOf(kind).find(syncId), base->recordsOf(kind).find(syncId));
    };
    for (StoredRecord& r : rows) {
        const QString syncId = r.data.syncIdString();
        if (untouched(r.kind, syncId)) installUps.push_back(std::move(r));
    }
    for (const RecordKey& k : gone)
        if (untouched(k.kind, k.syncId)) installGone.push_back(k);
    if (!installUps.empty() || !installGone.empty())
        data_.replace(latest->withRecords(std::move(installUps), std::move(installGone)));

    // The merged rows and the cursor are already stored and installed here, so a failure that
    // refresh() raises marks the run as failed without undoing them.
    auto refreshed = lookups_.refresh(api, db);
    co_await refreshed;
    check();

    // Carries the same time that was stored under kLast, so the last sync shown now and the one
    // restored later agree.
    co_return Outcome{merged.sent, merged.received, merged.unreadable, std::move(merged.issues), now};
}

} // namespace elmaro
