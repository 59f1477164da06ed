#pragma once
// The sync behind a page's pull to refresh.

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QObject;

namespace elmaro {

class SyncController;

// Runs a sync for `page`, with `showRefreshing(true)` as it starts and `showRefreshing(false)` once it ends,
// also when it throws, unless the page has gone by then. Gives the sync's message; none once the page has
// gone.
[[nodiscard]] QCoro::Task<std::optional<QString>> syncForRefresh(SyncController& sync, QObject* page,
                                                                 std::function<void(bool)> showRefreshing);

} // namespace elmaro
