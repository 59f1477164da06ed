#pragma once
// The state of the synchronisation as the sync chip and the Account tab show it.

#include "data/sync/sync_issue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace elmaro {

struct SyncStatus {
    bool running = false;
    std::optional<QDateTime> lastSyncedAt;
    std::optional<QString> lastError;
    bool offline = false;
    QList<SyncIssue> issues;

    // Each given field replaces the old one; clearError drops lastError; issues never change here.
    SyncStatus copyWith(std::optional<bool> running = std::nullopt,
                        std::optional<QDateTime> lastSyncedAt = std::nullopt,
                        std::optional<QString> lastError = std::nullopt,
                        std::optional<bool> offline = std::nullopt, bool clearError = false) const;
};

} // namespace elmaro
