// Opening and saving a 1000-record fuel log, and the number texts on the way, each beside its
// floor: the same file split into lines, the same bytes written, the same numbers read and
// written by the standard library's conversions.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_workload.hpp"
#include "core/files/atomic_text_file_writer.hpp"
#include "core/files/files.hpp"
#include "core/log/log_check.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"
#include "core/numbers/number_text.hpp"
#include "core/text/text_lines.hpp"
#include "core/text/util.hpp"

namespace rozuduzod::bench {
namespace {

void BM_OpenFloorSplitLines(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    for (auto _ : state) {
        const std::string snapshot = ReadWholeFile(workload.source_log_path);
        TextLines file(snapshot);
        size_t bytes = 0;
        while (!file.AtEnd()) {
            bytes += file.ReadLine().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * Workload::kRecords);
}

// Saving over the file of the previous iteration, as saving again under the default name does.
void BM_Save(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    const std::string path = workload.directory.PathOf("saved.dat");
    for (auto _ : state) {
        WriteConvertedLog(path, workload.filled, workload.weather, workload.locale);
    }
    state.SetItemsProcessed(state.iterations() * Workload::kRecords);
}

// What the converter does: open the log without showing it, then save it.
void BM_Convert(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    const std::string path = workload.directory.PathOf("converted.dat");
    FuelLogState log;
    log.GasNames = workload.filled.GasNames;
    NoCellSink nothing_shown;
    for (auto _ : state) {
        ReadSourceLog(workload.source_log_path, log, nothing_shown, workload.locale);
        WriteConvertedLog(path, log, workload.weather, workload.locale);
    }
    state.SetItemsProcessed(state.iterations() * Workload::kRecords);
}

// What the converter's check does: every record as opening and saving would take it.
void BM_Check(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    for (auto _ : state) {
        const std::string bytes = ReadWholeFile(workload.source_log_path);
        const CheckCounts counts =
            CheckSourceLog(bytes, workload.filled.GasNames, Workload::kWeather, workload.locale,
                           [](const Finding& finding) { benchmark::DoNotOptimize(finding); });
        benchmark::DoNotOptimize(counts);
    }
    state.SetItemsProcessed(state.iterations() * Workload::kRecords);
}

void BM_SaveFloorWriteLines(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    const std::string path = workload.directory.PathOf("written.dat");
    for (auto _ : state) {
        AtomicTextFileWriter file(path);
        for (const std::string& line : workload.converted_lines) {
            file.WriteLine(line);
        }
        file.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Workload::kRecords);
}

void BM_ReadDecimalText(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    const char separator = workload.locale.decimal_separator;
    for (auto _ : state) {
        for (const std::string& text : workload.decimal_texts) {
            benchmark::DoNotOptimize(ReadDecimalText(text, separator));
        }
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(workload.decimal_texts.size()));
}

// std::from_chars on the same texts, their blanks taken off beforehand since it reads none. Into
// double it is the fastest correctly rounded reading the standard library has; into long double
// (x87's extended type on x86-64) it is the C library's own extended reading.
template <typename Number>
void BM_ReadDecimalFloorFromChars(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    std::vector<std::string_view> trimmed;
    for (const std::string& text : workload.decimal_texts) {
        trimmed.push_back(TrimText(text));
    }
    for (auto _ : state) {
        for (std::string_view text : trimmed) {
            Number value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trimmed.size()));
}

void BM_FixedText(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    const char separator = workload.locale.decimal_separator;
    for (auto _ : state) {
        for (const FixedValue& fixed : workload.fixed_values) {
            benchmark::DoNotOptimize(
                FixedText(fixed.value, fixed.width, fixed.decimals, separator));
        }
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(workload.fixed_values.size()));
}

// The value in a floating-point type of the standard library: exact where that type has 64
// significand bits or more.
template <typename Number>
Number StandardValue(Extended value) {
    const Number magnitude =
        std::ldexp(static_cast<Number>(value.Significand()), value.Exponent() - 63);
    return value.IsNegative() ? -magnitude : magnitude;
}

// std::to_chars of the same values with the same decimals into a buffer, without padding or a
// string: as double, the fastest correctly rounded writing the standard library has; as long
// double, the C library's own extended writing.
template <typename Number>
void BM_FixedTextFloorToChars(benchmark::State& state) {
    const Workload& workload = TheWorkload();
    std::vector<Number> values;
    for (const FixedValue& fixed : workload.fixed_values) {
        values.push_back(StandardValue<Number>(fixed.value));
    }
    char text[64];
    for (auto _ : state) {
        for (size_t at = 0; at < values.size(); ++at) {
            const std::to_chars_result result =
                std::to_chars(text, text + sizeof text, values[at], std::chars_format::fixed,
                              workload.fixed_values[at].decimals);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(workload.fixed_values.size()));
}

// File work is timed by the wall clock: waiting for the disk is part of what the user waits for.
BENCHMARK(BM_OpenRecordingGrid)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenNothingShown)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFloorSplitLines)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Convert)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Check)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFloorWriteLines)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDecimalText)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDecimalFloorFromChars, double)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDecimalFloorFromChars, long double)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedText)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FixedTextFloorToChars, double)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FixedTextFloorToChars, long double)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rozuduzod::bench

BENCHMARK_MAIN();
