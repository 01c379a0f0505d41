#pragma once
// What the fuzz targets share: stopping on a broken property, a scratch directory of the process's
// own, and whole files read and written as bytes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/scratch_directory.hpp"

namespace rozuduzod::fuzz {

// Ends the run as a finding when `holds` is false; libFuzzer then saves the input.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The process's scratch directory, made on first use and removed with its contents when the
// process ends normally.
inline const testing::ScratchDirectory& Scratch() {
    static const testing::ScratchDirectory directory;
    return directory;
}

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    Require(testing::WriteBytes(path, bytes), "a scratch file can be written");
}

// The file's bytes, or nothing when it does not exist.
inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    return testing::ReadBytes(path);
}

}  // namespace rozuduzod::fuzz
