/*
 * Sums a snapshot's contributions per goal and remembers their positions. build groups them under
 * views of the id text, and turns these into QString keys only at the end, once per goal. of keeps
 * the built result with the snapshot, while saved and entries answer from the two hashes.
 */
#include "data/finance/goal_savings.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/models/kind.h"

#include <deque>
#include <string>
#include <string_view>

#include <cmath>

namespace elmaro {

namespace {
const char savingsTag = 0;
} // namespace

GoalSavings GoalSavings::build(const DataSet& set) {
    static constexpr std::string_view keys[] = {"goalSyncId", "amount"};
    // Grouped by the id's text as the record holds it: no text is made per entry, only one per goal.
    struct Group {
        GoalSum sum;
        std::vector<std::uint32_t> entries;
    };
    finance::IdMap<std::uint32_t> byId;
    std::vector<Group> groups;
    // A deque leaves earlier strings in place as it grows, so the views taken of them stay valid;
    // a vector could move them.
    std::deque<std::string> written; // ids that are no plain string in their record
    std::uint32_t at = 0;
    // The position advances in the loop header, so entries skipped by continue are counted too and
    // the stored positions fit the full list.
    for (auto it = set.contributions().begin(); it != set.contributions().end(); ++it, ++at) {
        JsonField f[2];
        it->data().fieldViews(keys, f);
        if (f[0].isMissing()) continue;
        std::string_view id;
        if (f[0].type == JsonField::Type::String && (!f[0].plain.empty() || f[0].text.empty())) id = f[0].plain;
        else id = written.emplace_back(f[0].textForm());
        if (id.empty()) continue;
        // A new id gets the next free slot: with two groups present it receives 2, which equals
        // the size and appends a group, while a known id returns 0 or 1.
        const std::uint32_t slot = byId.emplace(id, std::uint32_t(groups.size()));
        if (slot == groups.size()) groups.emplace_back();
        Group& g = groups[slot];
        g.sum.sum += f[1].toDouble();
        ++g.sum.count;
        g.entries.push_back(at);
    }
    GoalSavings out;
    out.sums_.reserve(qsizetype(groups.size()));
    out.entries_.reserve(qsizetype(groups.size()));
    for (const auto& [id, slot] : byId.entries()) {
        const QString key = QString::fromUtf8(id.data(), qsizetype(id.size()));
        out.sums_.insert(key, groups[slot].sum);
        out.entries_.insert(key, std::move(groups[slot].entries));
    }
    return out;
}

GoalSavings::Ptr GoalSavings::of(const DataSet& set) {
    return std::static_pointer_cast<const GoalSavings>(set.fromKind(
        Kind::goalContributions, &savingsTag, [&set] { return std::make_shared<const GoalSavings>(build(set)); }));
}

const std::vector<std::uint32_t>& GoalSavings::entries(const QString& goalSyncId) const {
    // Lives for the whole program, so the reference returned for an unknown goal stays valid.
    static const std::vector<std::uint32_t> none;
    const auto it = entries_.constFind(goalSyncId);
    return it == entries_.constEnd() ? none : *it;
}

double GoalSavings::saved(const QString& goalSyncId) const {
    const auto it = sums_.constFind(goalSyncId);
    if (it == sums_.constEnd()) return 0;
    return roundCents(it->sum);
}

} // namespace elmaro
