#pragma once
// A card's two actions and the Undo of a posting, as plans over the snapshot they start from (the page
// saves what they give), plus the Undo's own writes. The Undo is held by the window's snack bar, not by
// the card, so it still works once the page is gone.

#include "core/utils/clock.h"
#include "data/models/recurring.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace elmaro {

class DataController;

// What an Undo needs to know of the posting it takes back.
struct PostingUndo {
    QString itemId;
    QString txnId;
    // No live transaction had the occurrence's id before: this posting wrote it, so the Undo removes it.
    bool wroteTxn = false;
    Record before; // the item's map as the card was built
};

struct Posting {
    QString toast;                     // not empty: show it, save nothing
    std::vector<RecordChange> changes; // empty without a toast: nothing to do, silently
    QString snackText;                 // "<name> recorded · <amount>"
    PostingUndo undo;
};

struct Skipping {
    Record saved;
    QString toast; // "Skipped. Next: <date>"
};

class RecurringTile {
public:
    RecurringTile() = delete;

    // Records the item's current occurrence: an early one is dated now, any other on its due date; a
    // transaction that is already live is not written again (a deleted one is).
    static Posting _post(const DataSet& set, const Recurring& item, const Clock& clock);
    // Moves the due date one period on; the end date is not consulted.
    static Skipping _skip(const Recurring& item, const Clock& clock);

    // The item as stored in `now` with only "nextDueDate", "lastPostedOn" and "isActive" put back as they
    // were (a key absent then is removed); none when the item is no longer live.
    static std::optional<Record> restoredItem(const DataSet& now, const PostingUndo& undo);
    // Deletes the occurrence when the posting wrote it, then saves the restored item: two writes.
    [[nodiscard]] static QCoro::Task<> undo(DataController& data, PostingUndo undo);
};

} // namespace elmaro
