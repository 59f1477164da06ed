// Decoding record rows: Record::parse of 100k transaction rows beside the bare simdjson decode of the same
// text (the floor), and the memory the decoded records hold.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "data/models/kind.h"
#include "core/json/record.h"
#include "data/models/txn.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>


using namespace elmaro;

namespace {

// The benchmarks here share one list of transaction JSON texts, built on the first call and kept
// for the life of the program. Each fetches it before its loop, so generating the account is never
// timed. The decoding benchmarks build and drop their results within every iteration, while the
// one that reads keys decodes once up front. The memory ones compare the heap before and after
// filling a vector that is still alive.
const std::vector<std::string>& transactionTexts() {
    static const std::vector<std::string> texts = [] {
        bench::AccountShape shape;
        shape.transactions = 100000;
        std::vector<std::string> out;
        // The generated rows live until the loop ends and nobody reads them again, so each text is
        // moved out instead of copied.
        for (auto& row : bench::generateAccount(shape))
            if (row.kind == Kind::transactions) out.push_back(std::move(row.json));
        return out;
    }();
    return texts;
}

void BM_FloorSimdjsonDecode(benchmark::State& state) {
    const auto& texts = transactionTexts();
    // One parser serves all the texts, so its buffers are reused. Each parse invalidates the
    // element before it, so no element may be kept past its turn.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        size_t objects = 0;
        for (const auto& t : texts) {
            simdjson::dom::element e;
            // get() returns an error code that is zero on success, so a text that fails to parse
            // is left out of the count.
            if (!parser.parse(t).get(e) && e.is_object()) ++objects;
        }
        benchmark::DoNotOptimize(objects);
    }
    // Gives a per-row rate: 10 iterations over 100,000 texts count as 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_FloorSimdjsonDecode)->Unit(benchmark::kMillisecond);

void BM_RecordParse(benchmark::State& state) {
    const auto& texts = transactionTexts();
    for (auto _ : state) {
        std::vector<Record> records;
        // Keeps regrowth of the vector out of the timing; freeing the records at the end of the
        // iteration is still timed.
        records.reserve(texts.size());
        for (const auto& t : texts) records.push_back(*Record::parse(t));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_RecordParse)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonParse(benchmark::State& state) {
    const auto& texts = transactionTexts();
    for (auto _ : state) {
        std::vector<OrderedJson> maps;
        maps.reserve(texts.size());
        for (const auto& t : texts) maps.push_back(OrderedJson::parse(t));
        benchmark::DoNotOptimize(maps.data());
    }
}
BENCHMARK(BM_OrderedJsonParse)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading three keys of every record, as a pass over all transactions would.
void BM_ReadThreeKeys(benchmark::State& state) {
    const auto& texts = transactionTexts();
    std::vector<Record> records;
    for (const auto& t : texts) records.push_back(*Record::parse(t));
    for (auto _ : state) {
        double sum = 0;
        size_t wallets = 0;
        for (const auto& r : records) {
            const Txn t(r);
            sum += t.amount();
            wallets += t.walletSyncId()->size();
            // Nothing sums this key, so it is handed over directly to keep its read from being
            // optimised away.
            benchmark::DoNotOptimize(t.categorySyncId());
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(wallets);
    }
}
BENCHMARK(BM_ReadThreeKeys)->Unit(benchmark::kMillisecond);

// Memory held by 100k decoded records (heap bytes in use after minus before).
void BM_RecordMemory(benchmark::State& state) {
    const auto& texts = transactionTexts();
    size_t textBytes = 0;
    for (const auto& t : texts) textBytes += t.size();
    for (auto _ : state) {
        // Taken after the shared texts exist; otherwise their memory could count as the records'.
        const size_t before = bench::heapBytes();
        std::vector<Record> records;
        records.reserve(texts.size());
        for (const auto& t : texts) records.push_back(*Record::parse(t));
        // Must be read while the records are alive, as they are freed when the iteration ends.
        state.counters["held_MiB"] = bench::mibBetween(before, bench::heapBytes());
        state.counters["text_MiB"] = static_cast<double>(textBytes) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_RecordMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonMemory(benchmark::State& state) {
    const auto& texts = transactionTexts();
    for (auto _ : state) {
        const size_t before = bench::heapBytes();
        std::vector<OrderedJson> maps;
        maps.reserve(texts.size());
        // Same steps as for the records, so the two held_MiB figures compare directly.
        for (const auto& t : texts) maps.push_back(OrderedJson::parse(t));
        state.counters["held_MiB"] = bench::mibBetween(before, bench::heapBytes());
        benchmark::DoNotOptimize(maps.data());
    }
}
BENCHMARK(BM_OrderedJsonMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
