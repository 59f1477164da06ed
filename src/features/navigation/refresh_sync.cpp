/*
 * Wraps one sync in a page's refreshing mark. The page can be destroyed while the task is
 * suspended, so a QPointer watches it and the callback is not called again once it has gone.
 */
#include "features/navigation/refresh_sync.h"

#include "data/sync/sync_controller.h"

#include <QObject>
#include <QPointer>

namespace elmaro {

QCoro::Task<std::optional<QString>> syncForRefresh(SyncController& sync, QObject* page,
                                                   std::function<void(bool)> showRefreshing) {
    QPointer<QObject> self(page);
    showRefreshing(true);
    std::optional<QString> message;
    try {
        auto syncing = sync.syncNow();
        message = co_await syncing;
    } catch (...) {
        if (self) showRefreshing(false);
        throw;
    }
    if (!self) co_return std::nullopt;
    showRefreshing(false);
    co_return message;
}

} // namespace elmaro
