// The SMS inbox on the 100k-transaction account with 5,000 messages of mixed kinds, senders, dates and
// statuses, beside a floor of one bare pass over the snapshot's messages: opening the page (the message
// index of the snapshot, the first tab listed and the cards filled), a change of tab, of search text and
// of date chip (each listed and diffed into the cards), and the new snapshot after one card's save.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "data/models/kind.h"
#include "features/messages/message_list_model.h"
#include "features/messages/messages_screen_state.h"

#include <benchmark/benchmark.h>
#include <algorithm>

using namespace elmaro;

namespace {

constexpr int kTransactions = 100000;
constexpr int kMessages = 5000;
const QDate kToday(2026, 12, 1);

const DataSet::Ptr& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = kTransactions;
        shape.messageCount = kMessages;
        auto built = bench::generatedSet(shape, kToday);
        // The shell's badge has listed the messages before the inbox opens.
        (void)built->messages();
        (void)built->wallets();
        (void)built->categories();
        return built;
    }();
    return set;
}

std::int64_t floorPass(const DataSet& set) {
    std::int64_t sum = 0;
    for (auto it = set.messages().begin(); it != set.messages().end(); ++it) sum += it.item().facts.dateKey;
    return sum;
}

double floorMs() {
    const DataSet& set = *account();
    double best = 1e300;
    for (int i = 0; i < 50; ++i) {
        const auto start = bench::Steady::now();
        benchmark::DoNotOptimize(floorPass(set));
        best = std::min(best, bench::msSince(start));
    }
    return best;
}

void report(benchmark::State& state, double best, double rows) {
    const double floor = floorMs();
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = best / floor;
    state.counters["rows"] = rows;
}

// What the page does on every change: the shown positions, then the cards diffed to them.
size_t list(const MessageIndex& index, const MessagesScreenState& s, MessageListModel& cards) {
    const std::vector<int> shown = s._filter(index, kToday);
    std::vector<MessageListModel::Row> rows;
    rows.reserve(shown.size());
    for (int i : shown) {
        const IndexedMessage& m = index.items()[size_t(i)];
        rows.push_back({m.message.syncId(), m.message.data()});
    }
    cards.update(std::move(rows), s._selection);
    return shown.size();
}

void BM_FloorPassOverMessages(benchmark::State& state) {
    const DataSet& set = *account();
    for (auto _ : state) benchmark::DoNotOptimize(floorPass(set));
    state.counters["messages"] = double(set.messages().size());
}
BENCHMARK(BM_FloorPassOverMessages)->Unit(benchmark::kMillisecond);

void BM_OpenInbox(benchmark::State& state) {
    const DataSet::Ptr& set = account();
    const MessagesScreenState s;
    double best = 1e300;
    size_t rows = 0;
    for (auto _ : state) {
        MessageListModel cards;
        const auto start = bench::Steady::now();
        const MessageIndex::Ptr index = MessageIndex::of(*set);
        rows = list(*index, s, cards);
        best = std::min(best, bench::msSince(start));
    }
    report(state, best, double(rows));
}
BENCHMARK(BM_OpenInbox)->Unit(benchmark::kMillisecond);

// Each change from the state before it, the cards diffed from what that state showed: the row's time is the
// change alone.
void change(benchmark::State& state, const MessagesScreenState& from, const MessagesScreenState& to) {
    const MessageIndex::Ptr index = MessageIndex::of(*account());
    double best = 1e300;
    size_t rows = 0;
    for (auto _ : state) {
        MessageListModel cards;
        list(*index, from, cards);
        const auto start = bench::Steady::now();
        rows = list(*index, to, cards);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
    }
    report(state, best, double(rows));
}

void BM_ChangeTab(benchmark::State& state) {
    MessagesScreenState to;
    to._tab = MessagesScreenState::posted;
    change(state, MessagesScreenState{}, to);
}
BENCHMARK(BM_ChangeTab)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    // The last keystroke of two words, one a part of an amount.
    MessagesScreenState from, to;
    from._search = QStringLiteral("java 1");
    to._search = QStringLiteral("java 15");
    change(state, from, to);
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DateChip(benchmark::State& state) {
    MessagesScreenState to;
    to._dateKey = QStringLiteral("30d");
    change(state, MessagesScreenState{}, to);
}
BENCHMARK(BM_DateChip)->UseManualTime()->Unit(benchmark::kMillisecond);

// A card's save: a new snapshot with one message changed, its index derived from the previous one, the
// tab listed and the one card redrawn.
void BM_SaveOneCard(benchmark::State& state) {
    const DataSet::Ptr& base = account();
    const MessageIndex::Ptr index = MessageIndex::of(*base);
    const MessagesScreenState s;
    const std::vector<int> shown = s._filter(*index, kToday);
    const PendingMessage edited = index->items()[size_t(shown[shown.size() / 2])].message;
    double best = 1e300;
    size_t rows = 0;
    int n = 0;
    for (auto _ : state) {
        MessageListModel cards;
        list(*index, s, cards);
        OrderedJson m = edited.data().toJson();
        m["categorySyncId"] = "category-" + std::to_string(n++ % 40);
        std::vector<StoredRecord> upserts{{Kind::pendingMessages, Record::fromJson(m),
                                           QStringLiteral("2026-12-01T12:00:00"), false, true}};
        const auto start = bench::Steady::now();
        const DataSet::Ptr next = base->withRecords(std::move(upserts));
        const MessageIndex::Ptr derived = MessageIndex::of(*next, index.get());
        rows = list(*derived, s, cards);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
    }
    report(state, best, double(rows));
}
BENCHMARK(BM_SaveOneCard)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
