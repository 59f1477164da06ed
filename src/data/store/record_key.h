#pragma once
// One record to delete: its kind and id.

#include <QString>

namespace elmaro {

struct RecordKey {
    QString kind;
    QString syncId;
};

} // namespace elmaro
