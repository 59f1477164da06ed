#pragma once
// Everything one write of the local store does, committed as one transaction: rows written (insert or
// replace, in list order), then rows deleted by kind and id, then named values set or removed.

#include "data/local/stored_record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace elmaro {

struct LocalDbBatch {
    std::vector<StoredRecord> put;
    std::vector<std::pair<QString, QStringList>> purge;           // kind, ids of that kind
    std::vector<std::pair<QString, std::optional<QString>>> meta; // key, value or none to remove it
};

} // namespace elmaro
