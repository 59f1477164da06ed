#pragma once
// The listed transactions of the list page: positions into the snapshot's newest-first list, kept after
// the range (a binary search on the date keys) and the filters, with the day runs they form and the
// reportable money in and out. Nothing is copied per row: a row is read from the snapshot by position.

#include "data/finance/conversion.h"
#include "data/store/data_set.h"
#include "features/transactions/transactions_screen_state.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace elmaro {

// The filters a list is opened with.
struct TransactionsFilter {
    std::optional<QString> categoryId; // the category and everything below it
    std::optional<QString> eventId;
    std::optional<QString> personId;
    bool operator==(const TransactionsFilter&) const = default;
};

// One day's run of rows: the local day, its first row and count, and the signed sum of the rows not
// excluded from reports (transfers counted).
struct DayGroup {
    QDate day;
    int first = 0;
    int count = 0;
    double total = 0;
    std::uint32_t unrated = 0; // currencies the total left out (Conversion::noRateNote)
};

// The listed rows of one category id (empty for none): the sum of their amounts, each converted by its
// wallet's rate (a wallet without one left out), and their count.
struct CategorySum {
    std::string_view id; // viewing the set's texts
    double sum = 0;
    int count = 0;
};

// The figures are in `currency`: the chosen wallet's own, else the display currency, each wallet's part
// converted by the lookups' rates (given `lookups`) before it is added.
struct TransactionsListing {
    DataSet::Ptr set;
    const DataSet::TxnList* list = nullptr; // set->transactions(), asked for once
    std::vector<std::uint32_t> positions;   // into it
    std::vector<DayGroup> days;
    double inflow = 0;  // reportable amounts above zero
    double outflow = 0; // reportable amounts below zero, as a positive sum
    std::uint32_t unrated = 0; // currencies that inflow and outflow left out
    QString currency;
    std::shared_ptr<const Conversion> conversion; // none while nothing needs converting
    // For the view by category, summed in the pass that lists the rows: by id in order of first sight.
    std::optional<std::vector<CategorySum>> byCategory;

    static TransactionsListing of(DataSet::Ptr set, const TransactionsScreenState& state,
                                  const TransactionsFilter& filter, const Lookups* lookups = nullptr);
    // The note beside a figure that left out currencies without a rate; empty when none.
    QString noRateNote(std::uint32_t bits) const { return conversion ? conversion->noRateNote(bits) : QString(); }
    // The currency of a row's own amount: its wallet's, else the listing's.
    QString currencyOf(int row) const;
    int size() const { return int(positions.size()); }
    const DataSet::TxnList::Item& item(int row) const { return list->item(positions[size_t(row)]); }
    // Every listed item in order, stepping through the list's chunks between near rows rather than
    // searching for each.
    template <class Visit> void forEachItem(Visit visit) const {
        if (positions.empty()) return;
        auto at = list->iteratorAt(positions.front());
        std::uint32_t here = positions.front();
        for (const std::uint32_t p : positions) {
            if (p - here > 64) {
                at = list->iteratorAt(p);
                here = p;
            }
            for (; here < p; ++here) ++at;
            visit(at.item());
        }
    }
    // The day run holding the row.
    const DayGroup* dayOf(int row) const;
};

// The listings of the last few queries over one snapshot, one set of rates and one choice of wallet, range
// and filters, each kept as a bit per row of the range with its day runs and sums. A query that holds an
// earlier one (a letter typed on) can only match rows that one matched, so only those are searched; a
// query listed before (a backspace) is that listing again. Any other change lets them all go.
class SearchListings {
public:
    static constexpr size_t kMostKept = 8;

    TransactionsListing of(DataSet::Ptr set, const TransactionsScreenState& state, const TransactionsFilter& filter,
                           const Lookups* lookups = nullptr);
    // The same, given up as soon as `stop` is set (none listed, nothing kept): a search the next keystroke
    // made stale, from a thread of its own.
    std::optional<TransactionsListing> of(DataSet::Ptr set, const TransactionsScreenState& state,
                                          const TransactionsFilter& filter, const Lookups* lookups,
                                          const std::atomic<bool>* stop);
    void clear();
    size_t size() const { return kept_.size(); }
    // What the kept listings hold, in bytes.
    size_t bytes() const;

private:
    struct Context {
        DataSet::Ptr set;
        std::optional<Lookups> lookups;
        std::optional<QString> walletId;
        Range range;
        TransactionsFilter filter;
        bool operator==(const Context&) const = default;
    };
    struct Kept;
    std::optional<Context> context_;
    std::vector<std::shared_ptr<const Kept>> kept_; // the most recently used first
};

} // namespace elmaro
