#pragma once
// Exchanges the open server account's dirty rows with the server: one request per run pushes them with
// the last cursor, then the answer's rejections, acknowledgements, incoming changes and full-set flag are
// merged, written in one transaction and installed on top of whatever the screens changed meanwhile.
// Holds SyncStatus; runs after sign-in, 3 seconds after a local change, every 180 seconds and on request.
// A server record that cannot be read whole (a "syncId" neither text nor null, a number beyond a double, a
// kind this client does not know) is left out of the merge, counted and logged without its content; the
// user is told how many, and the rest of the answer is merged and the cursor moves as usual.

#include "core/config/preferences.h"
#include "core/utils/clock.h"
#include "core/utils/timer_source.h"
#include "data/api/kivora_api.h"
#include "data/local/local_db.h"
#include "data/sync/sync_status.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace elmaro {

class DataController;
class LookupsController;
class SyncAccount;

class SyncController : public QObject {
    Q_OBJECT
public:
    static inline const QString autoKey = QStringLiteral("sync_auto");
    // The debounce after local changes and the period of the automatic runs.
    static constexpr std::chrono::milliseconds soonDelay{3000};
    static constexpr std::chrono::milliseconds autoEvery{180000};
    // "<n> records from the server could not be read and were left out." (one record: "was").
    static QString unreadableMessage(int count);

    SyncController(SyncAccount& account, DataController& data, LookupsController& lookups, Preferences& prefs,
                   std::shared_ptr<const Clock> clock, TimerSource& timers, QObject* parent = nullptr);

    const SyncStatus& status() const { return status_; }
    // Preferences "sync_auto", true when missing.
    bool autoSync() const;
    // A client for one run: for a signed-in server account only.
    std::optional<KivoraApi> _api() const;

    // One run; gives the toast text (also when quiet), or none when a guard stopped it or a quiet run
    // failed. Never raises.
    [[nodiscard]] QCoro::Task<std::optional<QString>> syncNow(bool quiet = false, bool force = false);
    // Restarts the debounce, when automatic sync is on.
    void scheduleSoon();
    [[nodiscard]] QCoro::Task<> setAuto(bool on);
    // Forgets the cursor and runs, so the server sends everything.
    [[nodiscard]] QCoro::Task<std::optional<QString>> resyncAll();

    // Keeps every run from starting while the caller writes the database itself (the discard of a
    // rejected change), so no run's result brings its rows back; false when a run is under way or the
    // hold is taken already. A run asked for meanwhile does not start; the debounce tries again.
    bool hold();
    void release();
    bool held() const { return held_; }

    const Timer& soonTimer() const { return *soonTimer_; }
    const Timer& autoTimer() const { return *autoTimer_; }

signals:
    void statusChanged();
    // A plain message for the user about the records a run left out.
    void notice(const QString& text);

private:
    struct Abandoned {};
    struct Outcome;

    void build();
    bool serverAccount() const;
    void setStatus(SyncStatus status);
    void startQuietRun();
    QCoro::Task<> restoreLast(std::shared_ptr<LocalDb> db, quint64 generation);
    QCoro::Task<Outcome> run(KivoraApi api, std::shared_ptr<LocalDb> db, quint64 generation);

    SyncAccount& account_;
    DataController& data_;
    LookupsController& lookups_;
    Preferences& prefs_;
    std::shared_ptr<const Clock> clock_;
    Timer* soonTimer_;
    Timer* autoTimer_;
    std::shared_ptr<LocalDb> selected_;
    quint64 identity_ = 0;
    // Bumped whenever the account changes: a run started under an older value installs and reports nothing.
    quint64 generation_ = 0;
    SyncStatus status_;
    bool held_ = false;
};

} // namespace elmaro
