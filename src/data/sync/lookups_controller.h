#pragma once
// Holds the server's lookup lists: the built-in defaults, then the open account's cached copy (meta
// "lookups"), refreshed from the server by the synchronisation at most every 6 hours. A cached copy that
// cannot be read keeps the defaults and goes to the error reporter.

#include "core/utils/clock.h"
#include "data/api/kivora_api.h"
#include "data/local/local_db.h"
#include "data/models/lookups.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

namespace elmaro {

class AccountDatabase;
class ErrorReporter;

class LookupsController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 refreshEverySecs = 6 * 3600;

    LookupsController(AccountDatabase& account, std::shared_ptr<const Clock> clock, ErrorReporter& reporter,
                      QObject* parent = nullptr);

    const Lookups& state() const { return state_; }
    const std::optional<QDateTime>& lastFetch() const { return lastFetch_; }

    // Fetches the lists unless the last fetch is under 6 hours old; a server error is ignored (the next
    // run tries again), any other failure raises.
    [[nodiscard]] QCoro::Task<> refresh(KivoraApi api, std::shared_ptr<LocalDb> db);

signals:
    void changed();

private:
    void build();
    QCoro::Task<> readCache(std::shared_ptr<LocalDb> db, quint64 generation);

    AccountDatabase& account_;
    std::shared_ptr<const Clock> clock_;
    ErrorReporter& reporter_;
    std::shared_ptr<LocalDb> db_;
    quint64 generation_ = 0;
    Lookups state_;
    std::optional<QDateTime> lastFetch_;
};

} // namespace elmaro
