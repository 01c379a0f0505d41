// Reading files whole, and what the converter asks of paths, through Node.

#include <system_error>

#include "system/node/node_error.hpp"
#include "system/node/node_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

using node::File;
using node::Status;

constexpr size_t kFirstReadSize = size_t{64} * 1024;
// Reading onwards from where the file stands, as a pipe is read.
constexpr int64_t kOnwards = -1;

[[noreturn]] void ThrowCondition(std::errc condition, const std::string& path) {
    throw std::system_error(std::make_error_code(condition), path);
}

// Node has no advisory locks: a program that holds the file for writing is not noticed, only
// its changes are (ChangedWhileRead).
File OpenForReading(const std::string& path, Status& status) {
    File file;
    node::Check(node::Open(path, node::OpenFor::kReading, 0, file), path);
    node::Check(node::StatusOf(file, status), path);
    if (status.kind == node::Kind::kDirectory) {
        ThrowCondition(std::errc::is_a_directory, path);
    }
    return file;
}

// Everything the file holds. A regular file is read into one buffer of its size; the byte of room
// beyond it is where growth would show. Anything else (a pipe, a device) grows the buffer as it
// comes.
std::string ReadToEnd(const File& file, const Status& status, const std::string& path) {
    const bool regular = status.kind == node::Kind::kRegular;
    std::string bytes(regular ? static_cast<size_t>(status.Size()) + 1 : kFirstReadSize, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        size_t count = 0;
        node::Check(node::Read(file, bytes.data() + filled, bytes.size() - filled,
                               regular ? static_cast<int64_t>(filled) : kOnwards, count),
                    path);
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += count;
    }
}

// A file rewritten within the clock's resolution can show its old size and time: what it holds
// now is read once more and compared, a chunk at a time (a size other than the bytes read shows
// here too).
bool DiffersFrom(const File& file, std::string_view bytes, const std::string& path) {
    std::string chunk(kFirstReadSize, '\0');
    size_t at = 0;
    for (;;) {
        size_t count = 0;
        node::Check(node::Read(file, chunk.data(), chunk.size(), static_cast<int64_t>(at), count),
                    path);
        if (count == 0) {
            return at != bytes.size();
        }
        if (at + count > bytes.size() || bytes.compare(at, count, chunk.data(), count) != 0) {
            return true;
        }
        at += count;
    }
}

}  // namespace

std::string ReadFileSnapshot(const std::string& path) {
    Status before{};
    const File file = OpenForReading(path, before);
    std::string bytes = ReadToEnd(file, before, path);
    if (before.kind == node::Kind::kRegular) {
        Status after{};
        node::Check(node::StatusOf(file, after), path);
        // Another program may change the file while it is read; its last record could be torn.
        // The system's own files (under /proc) tell no size and change as they please.
        const bool size_told = after.Size() != 0;
        if (after.ChangedFrom(before) || (size_told && DiffersFrom(file, bytes, path))) {
            ThrowCondition(std::errc::device_or_resource_busy, path);
        }
    }
    return bytes;
}

FileKind KindOfFile(const std::string& path) {
    Status status{};
    const int error = node::StatusOf(path, status);
    if (node::Means(error, std::errc::no_such_file_or_directory)) {
        return FileKind::kMissing;
    }
    node::Check(error, path);
    return status.kind == node::Kind::kRegular ? FileKind::kRegular : FileKind::kOther;
}

bool DirectoryOfExists(const std::string& path) {
    Status status{};
    return node::StatusOf(node::ParentDirectory(path), status) == 0 &&
           status.kind == node::Kind::kDirectory;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    Status status_a{};
    Status status_b{};
    return node::StatusOf(a, status_a) == 0 && node::StatusOf(b, status_b) == 0 &&
           status_a.IsSameFileAs(status_b);
}

}  // namespace rozuduzod::system
