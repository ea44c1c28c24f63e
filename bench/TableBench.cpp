// Parsing a 32 MB table with both readers, against a plain memchr scan of the same bytes for tabs and
// line breaks. Goal: each reader within 4 times the plain scan. The readers take the text over, as they
// do from a file load; making each run's copy of the text is not timed.
#include "foundation/tables/QTabFile.h"
#include "foundation/tables/TableFile.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

namespace {

// A settings-like table: ids, names, numbers, flags, lists and a longer description per row.
const std::string& Table32MB() {
    static const std::string text = [] {
        std::string t = "Id\tName\tLevel\tPrice\tRate\tFlag\tTags\tDesc\r\n"
                        "int\tstring\tint,1\tuint\tfloat,0.5\tbool\tstring[]\tstring\r\n";
        constexpr size_t target = 32u << 20;
        for (unsigned i = 0; t.size() < target; ++i) {
            t += std::to_string(100000 + i) + "\titem_" + std::to_string(i % 977) + "\t" +
                 std::to_string(i % 60) + "\t" + std::to_string((i * 37) % 100000) + "\t0." +
                 std::to_string(i % 1000) + "\t" + std::to_string(i % 2) +
                 "\ta,b,c\tA plain description of item number " + std::to_string(i) + "\r\n";
        }
        return t;
    }();
    return text;
}

void PlainScan(benchmark::State& state) {
    const std::string& text = Table32MB();
    for (auto _ : state) {
        size_t count = 0;
        for (char c : {'\t', '\n'}) {
            const char* p = text.data();
            const char* end = p + text.size();
            while ((p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)))) !=
                   nullptr) {
                ++count;
                ++p;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainScan)->Unit(benchmark::kMillisecond);

void QTabFileParse(benchmark::State& state) {
    const std::string& text = Table32MB();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        auto file = QTabFile::LoadFromString(std::move(copy));
        benchmark::DoNotOptimize(file->GetHeight());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(QTabFileParse)->Unit(benchmark::kMillisecond);

void TableFileParse(benchmark::State& state) {
    const std::string& text = Table32MB();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        auto file = Quern::Table::TableFile<>::LoadFromString(std::move(copy));
        benchmark::DoNotOptimize(file->GetHeight());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(TableFileParse)->Unit(benchmark::kMillisecond);

// Rows become objects on first use; this is the parse followed by a walk over every row object.
void TableFileParseAndRows(benchmark::State& state) {
    const std::string& text = Table32MB();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        auto file = Quern::Table::TableFile<>::LoadFromString(std::move(copy));
        benchmark::DoNotOptimize(file->GetAll().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(TableFileParseAndRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
