#pragma once
// One row of the account's records table as held in memory: kind, record map, time of the last local
// change, tombstone flag, and whether the server has yet to hear of it. A million of them are held at
// once, so each is kept to four words.

#include "core/json/record.h"
#include "data/local/record_kind.h"
#include "data/local/record_stamp.h"

namespace elmaro {

struct StoredRecord {
    RecordKind kind;
    Record data; // its "syncId" is the row's id
    RecordStamp updatedAt;
    bool deleted = false;
    bool dirty = false;
};

static_assert(sizeof(StoredRecord) == 32);

} // namespace elmaro
