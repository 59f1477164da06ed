#pragma once
// The inbox's reading of one snapshot's messages: each live message with its date key, its status and the
// lower-cased text that the search words are matched against. Built once per snapshot; a snapshot that
// changed a few messages takes the texts of the untouched ones from the index of the snapshot before.

#include "data/models/pending_message.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace elmaro {

class DataSet;

// The six parts a search word may occur in, lower-cased and joined by blanks: "counterparty", "phone",
// "reference", "sender", "body" (each empty when absent), then the amount's absolute value rounded to a
// whole number, so the sign is never part of it.
QString messageSearchText(const Record& message);

struct IndexedMessage {
    PendingMessage message;
    std::int64_t dateKey = 0; // dateSortKey of "receivedAt", as the snapshot lists it
    QString status;           // "Pending" when absent
    QString searchText;
};

class MessageIndex {
public:
    using Ptr = std::shared_ptr<const MessageIndex>;

    // The messages of `set` newest first; `previous` (an index of an earlier snapshot, or null) lends the
    // texts of records that did not change.
    static Ptr of(const DataSet& set, const MessageIndex* previous = nullptr);

    const std::vector<IndexedMessage>& items() const { return items_; }
    // Messages whose status is "Pending", whatever a filter shows.
    int pendingCount() const { return pending_; }

private:
    std::vector<IndexedMessage> items_;
    int pending_ = 0;
};

} // namespace elmaro
