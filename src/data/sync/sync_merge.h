#pragma once
// What one sync answer does to the store, worked out without waiting on anything: the server's rejections,
// the pushed rows it acknowledged, its changes and deletions (a row still dirty here keeps its local edit),
// and with a full set the clean rows it no longer keeps. SyncController writes and installs the result; the
// merge fuzzer feeds it answers of any shape.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/local/stored_record.h"
#include "data/store/data_set.h"
#include "data/store/record_key.h"
#include "data/sync/sync_issue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace elmaro {

// One row as it was pushed, under the kind and id it went out with.
struct SyncPushed {
    QString kind;
    QString syncId;
    StoredRecord row;
};

struct SyncMerge {
    std::vector<StoredRecord> upserts; // clean rows to store, in the order they were settled
    std::vector<RecordKey> removed;    // rows to delete, likewise
    QList<SyncIssue> issues;           // the rejected records, in the answer's order
    int sent = 0;                      // pushed rows the server did not reject
    int received = 0;                  // distinct (kind, id) the answer brought
    // Changes left out unread, each as "<kind>: <why>" (never its content): a "syncId" that is not a text,
    // a number beyond a double; or "a kind this client does not know". The rest of the answer merges.
    QStringList leftOut;
    int unreadable = 0; // leftOut's size
    std::optional<QString> cursor;     // the answer's "serverTime", when it gives one
};

// The same version of a row: what was pushed, unless edited since.
bool sameVersion(const StoredRecord& a, const StoredRecord& b);

// Merges `answer` (the decoded "data" of the sync answer) into `base`, the snapshot as it is once the
// answer arrived. `kinds` are the synchronised kinds in order; `clock` stamps a change that has no
// "updatedAt".
SyncMerge mergeSyncAnswer(const OrderedJson& answer, const DataSet& base, const QStringList& kinds,
                          const std::vector<SyncPushed>& sent, const Clock& clock);

} // namespace elmaro
