// Writes the benchmarks' 1000-record source log and its gas name list into a folder, for a
// benchmark that opens them elsewhere (the browser page's, scripts/web-bench).
// Usage: rozuduzod_write_workload FOLDER

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "bench/bench_workload.hpp"
#include "core/log/fuel_log.hpp"
#include "core/log/log_reader.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rozuduzod_write_workload FOLDER\n");
        return 2;
    }
    try {
        const auto& workload = rozuduzod::bench::TheWorkload();
        const std::filesystem::path folder = argv[1];
        std::filesystem::copy_file(workload.source_log_path, folder / rozuduzod::kSourceLogFileName,
                                   std::filesystem::copy_options::overwrite_existing);
        std::string gas_list;
        for (const std::string& name : workload.filled.GasNames) {
            gas_list += name + "\r\n";
        }
        rozuduzod::testing::WriteBytesOrThrow(folder / rozuduzod::kGasListFileName, gas_list);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rozuduzod_write_workload: %s\n", error.what());
        return 1;
    }
    return 0;
}
