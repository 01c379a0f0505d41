#pragma once
// A directory of its own under the system's temporary directory, for the files of a test, a fuzz
// target or a benchmark; removed with everything in it when the object ends. Files are read and
// written as bytes.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rozuduzod::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// False when the file could not be written completely.
inline bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// Writes the file whole or throws: a file a test, a fuzz run or a benchmark sets up and could not
// write would leave whatever follows checking the wrong thing.
inline void WriteBytesOrThrow(const std::filesystem::path& path, std::string_view bytes) {
    if (!WriteBytes(path, bytes)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

class ScratchDirectory {
  public:
    ScratchDirectory() {
#ifdef _WIN32
        // Windows has no mkdtemp: random names are tried until one is new.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() /
                ("rozuduzod-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("cannot create a scratch directory");
        }
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rozuduzod-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch directory from " + pattern);
        }
        path_ = pattern;
#endif
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

    // Writes `bytes` into the file `name` and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string path = PathOf(name);
        WriteBytesOrThrow(path, bytes);
        return path;
    }
    std::string Read(const std::string& name) const { return ReadBytes(PathOf(name)); }

    // The names below the directory, subdirectories included, relative to it and sorted; a
    // temporary file left behind shows here.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            names.push_back(entry.path().lexically_relative(path_).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Removes everything inside the directory.
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::filesystem::remove_all(entry.path());
        }
    }

  private:
    std::filesystem::path path_;
};

}  // namespace rozuduzod::testing
