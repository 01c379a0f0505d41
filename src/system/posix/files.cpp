// Reading files whole, and what the converter asks of paths.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/posix/posix_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

using posix::FileDescriptor;
using posix::ThrowInOut;

constexpr size_t kFirstReadSize = size_t{64} * 1024;

// Opens a file to be read while others may read it too but not write it: the shared lock fails
// while another program holds the file for writing.
FileDescriptor OpenSharedForReading(const std::string& path, struct stat& status) {
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        ThrowInOut(errno, path);
    }
    if (fstat(file.Get(), &status) != 0) {
        ThrowInOut(errno, path);
    }
    if (S_ISDIR(status.st_mode)) {
        ThrowInOut(EISDIR, path);
    }
    if (flock(file.Get(), LOCK_SH | LOCK_NB) != 0) {
        ThrowInOut(errno, path);
    }
    return file;
}

// Everything the file holds. A regular file is read into one buffer of its size; the byte of room
// beyond it is where growth would show. Anything else (a pipe, a device) grows the buffer as it
// comes.
std::string ReadToEnd(int fd, const struct stat& status, const std::string& path) {
    std::string bytes(
        S_ISREG(status.st_mode) ? static_cast<size_t>(status.st_size) + 1 : kFirstReadSize, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ThrowInOut(errno, path);
        }
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<size_t>(count);
    }
}

// Another program may write a file whatever lock we hold (the lock binds only those that ask
// for it), so a file that changed while it was read is refused as one held open for writing:
// its last record could be torn.
bool ChangedWhileRead(const struct stat& before, const struct stat& after) {
    return after.st_size != before.st_size || after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
           after.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
}

// A file rewritten within the clock's resolution can show its old size and time: what it holds
// now is read once more and compared, a chunk at a time (a size other than the bytes read shows
// here too).
bool DiffersFrom(int fd, std::string_view bytes, const std::string& path) {
    std::string chunk(kFirstReadSize, '\0');
    off_t offset = 0;
    for (;;) {
        const ssize_t count = pread(fd, chunk.data(), chunk.size(), offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ThrowInOut(errno, path);
        }
        const auto at = static_cast<size_t>(offset);
        if (count == 0) {
            return at != bytes.size();
        }
        if (at + static_cast<size_t>(count) > bytes.size() ||
            bytes.compare(at, static_cast<size_t>(count), chunk.data(),
                          static_cast<size_t>(count)) != 0) {
            return true;
        }
        offset += count;
    }
}

}  // namespace

std::string ReadFileSnapshot(const std::string& path) {
    struct stat before {};
    const FileDescriptor file = OpenSharedForReading(path, before);
    std::string bytes = ReadToEnd(file.Get(), before, path);
    if (S_ISREG(before.st_mode)) {
        struct stat after {};
        if (fstat(file.Get(), &after) != 0) {
            ThrowInOut(errno, path);
        }
        // The system's own files (under /proc) tell no size and change as they please.
        const bool size_told = after.st_size != 0;
        if (ChangedWhileRead(before, after) ||
            (size_told && DiffersFrom(file.Get(), bytes, path))) {
            ThrowInOut(EBUSY, path);
        }
    }
    return bytes;
}

FileKind KindOfFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return FileKind::kMissing;
        }
        ThrowInOut(errno, path);
    }
    return S_ISREG(status.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

bool DirectoryOfExists(const std::string& path) {
    struct stat status {};
    return stat(posix::ParentDirectory(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat status_a {};
    struct stat status_b {};
    return stat(a.c_str(), &status_a) == 0 && stat(b.c_str(), &status_b) == 0 &&
           status_a.st_dev == status_b.st_dev && status_a.st_ino == status_b.st_ino;
}

}  // namespace rozuduzod::system
