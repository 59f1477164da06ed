// The transactions list on accounts of 100k and 1M transactions, each step up to the listing the model takes
// and the summary card, beside a floor of one bare pass over the snapshot's transaction facts: a switch of
// month tab, one search keystroke over all time (a query that matches a few percent) and its backspace, each
// with the searches typed before it kept and with none (a pasted query), and the new snapshot after one save
// (the list derived from the previous one, then the current month and all time listed). Also the first
// letter of a new search (one that matches nearly every row), and the month with its summary on an account
// just opened.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "data/models/kind.h"
#include "features/transactions/by_category_groups.h"
#include "features/transactions/transactions_screen_summary.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>

using namespace elmaro;

namespace {

const QDate kToday(2026, 11, 20);

// The account of each size, built once for every row that reads it.
const DataSet::Ptr& account(int transactions) {
    static std::map<int, DataSet::Ptr> built;
    DataSet::Ptr& set = built[transactions];
    if (!set) {
        bench::AccountShape shape;
        shape.transactions = transactions;
        set = bench::generatedSet(shape, kToday);
        (void)set->transactions();
        (void)set->transfers();
        (void)set->wallets();
        (void)set->categories();
        (void)set->debtPayments();
    }
    return set;
}
const DataSet::Ptr& account(const benchmark::State& state) { return account(int(state.range(0))); }

const Lookups& rates() {
    static const Lookups lookups;
    return lookups;
}

double floorMs(const DataSet& set) {
    double best = 1e300;
    for (int i = 0; i < 20; ++i) {
        const auto start = bench::Steady::now();
        benchmark::DoNotOptimize(bench::sumOfAmounts(set));
        best = std::min(best, bench::msSince(start));
    }
    return best;
}

void report(benchmark::State& state, double best, double rows) {
    const double floor = floorMs(*account(state));
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = best / floor;
    state.counters["rows"] = rows;
}

// The listing and the summary, as the page computes them on every change.
double list(const DataSet::Ptr& set, const TransactionsScreenState& s, size_t* rows = nullptr) {
    TransactionsListing listing = TransactionsListing::of(set, s, {}, &rates());
    const TransactionsSummary summary = TransactionsSummary::of(listing, s, rates());
    if (rows) *rows = listing.positions.size();
    return summary.net + summary.closing;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond); }

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = *account(state);
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Apply(sizes);

void BM_SwitchMonthTab(benchmark::State& state) {
    const DataSet::Ptr& set = account(state);
    TransactionsScreenState s = TransactionsScreenState::start(kToday, std::nullopt, false);
    double best = 1e300;
    size_t rows = 0;
    int tab = 0;
    for (auto _ : state) {
        s.index = 10 + (tab++ % 8);
        const auto start = bench::Steady::now();
        benchmark::DoNotOptimize(list(set, s, &rows));
        best = std::min(best, bench::msSince(start));
    }
    report(state, best, double(rows));
}
BENCHMARK(BM_SwitchMonthTab)->Apply(sizes);

// The last keystroke of "category 17" and its backspace, as the page lists them: with the searches kept
// as they were typed (the typed letter searches the rows "category 1" kept; the backspace is a query listed
// before), and with nothing kept, as after a pasted query. `seen` are the queries listed before the one
// timed; each round starts from a copy of them.
void searchKeystroke(benchmark::State& state, QStringList seen, const QString& query) {
    const DataSet::Ptr& set = account(state);
    TransactionsScreenState s = TransactionsScreenState::start(kToday, std::nullopt, false);
    s.searching = true;
    SearchListings typed;
    for (const QString& q : seen) {
        s.query = q;
        benchmark::DoNotOptimize(typed.of(set, s, {}, &rates()).positions.size());
    }
    s.query = query;
    double best = 1e300;
    size_t rows = 0, kept = 0;
    for (auto _ : state) {
        SearchListings searches = typed;
        const auto start = bench::Steady::now();
        TransactionsListing listing = searches.of(set, s, {}, &rates());
        const TransactionsSummary summary = TransactionsSummary::of(listing, s, rates());
        benchmark::DoNotOptimize(summary.net + summary.closing);
        best = std::min(best, bench::msSince(start));
        rows = listing.positions.size();
        kept = searches.bytes();
    }
    report(state, best, double(rows));
    state.counters["kept_KiB"] = double(kept) / 1024;
}
const QString kShorter = QStringLiteral("category 1"), kLonger = QStringLiteral("category 17");
void BM_SearchKeystrokeAllTime(benchmark::State& state) { searchKeystroke(state, {kShorter}, kLonger); }
BENCHMARK(BM_SearchKeystrokeAllTime)->Apply(sizes);
void BM_SearchBackspaceAllTime(benchmark::State& state) { searchKeystroke(state, {kShorter, kLonger}, kShorter); }
BENCHMARK(BM_SearchBackspaceAllTime)->Apply(sizes);
void BM_SearchPastedAllTime(benchmark::State& state) { searchKeystroke(state, {}, kLonger); }
BENCHMARK(BM_SearchPastedAllTime)->Apply(sizes);
void BM_SearchBackspaceAfterPasteAllTime(benchmark::State& state) { searchKeystroke(state, {kLonger}, kShorter); }
BENCHMARK(BM_SearchBackspaceAfterPasteAllTime)->Apply(sizes);
// Every category's name holds the letter: the whole history matches.
void BM_SearchFirstLetterAllTime(benchmark::State& state) {
    searchKeystroke(state, {}, QStringLiteral("c"));
}
BENCHMARK(BM_SearchFirstLetterAllTime)->Apply(sizes);

void BM_ViewByCategoryAllTime(benchmark::State& state) {
    const DataSet::Ptr& set = account(state);
    TransactionsScreenState s = TransactionsScreenState::start(kToday, std::nullopt, true);
    s.byCategory = true;
    double best = 1e300;
    for (auto _ : state) {
        const auto start = bench::Steady::now();
        TransactionsListing listing = TransactionsListing::of(set, s, {}, &rates());
        benchmark::DoNotOptimize(CategoryGroup::of(listing).size());
        benchmark::DoNotOptimize(TransactionsSummary::of(listing, s, rates()).closing);
        best = std::min(best, bench::msSince(start));
    }
    report(state, best, double(state.range(0)));
}
BENCHMARK(BM_ViewByCategoryAllTime)->Apply(sizes);

// One save: a changed transaction of this month makes a new snapshot, whose list is derived from the
// previous one on first use; then the page lists it.
void newSnapshot(benchmark::State& state, bool allTime) {
    const DataSet::Ptr& base = account(state);
    const Txn edited = base->transactions().at(base->transactions().size() / 3);
    const TransactionsScreenState s = TransactionsScreenState::start(kToday, std::nullopt, allTime);
    double best = 1e300;
    size_t rows = 0;
    int n = 0;
    for (auto _ : state) {
        OrderedJson m = edited.data().toJson();
        m["amount"] = -1.0 - (n++ % 100);
        m["date"] = "2026-11-19T10:00:00";
        std::vector<StoredRecord> upserts{{Kind::transactions, Record::fromJson(m), QStringLiteral("2026-11-20T12:00:00"), false, true}};
        const auto start = bench::Steady::now();
        const DataSet::Ptr next = base->withRecords(std::move(upserts));
        benchmark::DoNotOptimize(list(next, s, &rows));
        best = std::min(best, bench::msSince(start));
    }
    report(state, best, double(rows));
}

void BM_NewSnapshotThisMonth(benchmark::State& state) { newSnapshot(state, false); }
BENCHMARK(BM_NewSnapshotThisMonth)->Apply(sizes);

void BM_NewSnapshotAllTime(benchmark::State& state) { newSnapshot(state, true); }
BENCHMARK(BM_NewSnapshotAllTime)->Apply(sizes);

// The page's first listing after an open: this month with its summary.
void BM_MonthWithSummaryJustOpened(benchmark::State& state) {
    const TransactionsScreenState s = TransactionsScreenState::start(kToday, std::nullopt, false);
    bench::onJustOpened(state, kToday,
                        [&](const DataSet::Ptr& set) { benchmark::DoNotOptimize(list(set, s)); });
}
BENCHMARK(BM_MonthWithSummaryJustOpened)->Apply(bench::justOpened);

} // namespace
