#pragma once
// One row of the account's records table as held in memory: kind, record map, time of the last local
// change, tombstone flag, and whether the server has yet to hear of it.

#include "core/json/record.h"
#include "data/local/record_stamp.h"

#include <QString>

namespace elmaro {

struct StoredRecord {
    QString kind;
    Record data; // its "syncId" is the row's id
    RecordStamp updatedAt;
    bool deleted = false;
    bool dirty = false;
};

} // namespace elmaro
