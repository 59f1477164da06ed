#pragma once
// One record the server rejected in the last successful run, with the server's reason.

#include <QString>
#include <optional>

namespace elmaro {

struct SyncIssue {
    QString entity;
    QString syncId;
    QString message;
    std::optional<QString> name;

    bool operator==(const SyncIssue&) const = default;
};

} // namespace elmaro
