/*
 * Builds a changed copy of a status and leaves the original as it was.
 */
#include "data/sync/sync_status.h"

namespace elmaro {

SyncStatus SyncStatus::copyWith(std::optional<bool> running, std::optional<QDateTime> lastSyncedAt,
                                std::optional<QString> lastError, std::optional<bool> offline,
                                bool clearError) const {
    SyncStatus out = *this;
    if (running) out.running = *running;
    if (lastSyncedAt) out.lastSyncedAt = std::move(lastSyncedAt);
    if (lastError) out.lastError = std::move(lastError);
    // Clearing runs after the assignment above, so clearError wins over a lastError given in the
    // same call.
    if (clearError) out.lastError.reset();
    if (offline) out.offline = *offline;
    return out;
}

} // namespace elmaro
