// Decoding one server answer of 200,000 keys in a single object (about 3.5 MB): the decoder of server
// answers beside a bare simdjson pass over the same text (the floor), and nlohmann's parser, whose
// ordered map inserts in linear time, on a smaller object to show how it grows.

#include "core/json/json_read.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

using namespace elmaro;

namespace {

std::string manyKeys(int keys) {
    std::string text = "{\"success\":true,\"message\":\"OK\",\"data\":{";
    char entry[40];
    for (int i = 0; i < keys; ++i) {
        const int n = std::snprintf(entry, sizeof entry, "%s\"key%06d\":%d", i ? "," : "", i, i);
        text.append(entry, static_cast<size_t>(n));
    }
    text += "}}";
    return text;
}

const std::string& answer() {
    static const std::string text = manyKeys(200000);
    return text;
}

void BM_FloorSimdjsonPass(benchmark::State& state) {
    const simdjson::padded_string text(answer());
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        size_t seen = 0;
        auto doc = parser.iterate(text);
        for (auto field : doc["data"].get_object()) {
            const std::string_view key = field.unescaped_key();
            const std::string_view token = field.value().raw_json_token();
            seen += key.size() + token.size();
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer().size()));
    state.counters["MB"] = static_cast<double>(answer().size()) / 1e6;
}
BENCHMARK(BM_FloorSimdjsonPass)->Unit(benchmark::kMillisecond);

void BM_DecodeAnswer(benchmark::State& state) {
    for (auto _ : state) {
        OrderedJson decoded = decodeJsonValue(answer());
        benchmark::DoNotOptimize(decoded.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer().size()));
}
BENCHMARK(BM_DecodeAnswer)->Unit(benchmark::kMillisecond);

// nlohmann's parser over objects of 10k and 20k keys: time grows with the square of the keys.
void BM_NlohmannParse(benchmark::State& state) {
    const std::string text = manyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OrderedJson decoded = OrderedJson::parse(text);
        benchmark::DoNotOptimize(decoded.size());
    }
}
BENCHMARK(BM_NlohmannParse)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
