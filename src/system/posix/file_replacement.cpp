// Replacing a file whole: the new content goes to a temporary file beside the destination, which
// takes the destination's place by a rename once it is complete and on the disk.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "system/posix/destination.hpp"
#include "system/posix/interruption_guard.hpp"
#include "system/posix/posix_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

using posix::Destination;
using posix::FileDescriptor;
using posix::FileRemovedUnlessKept;
using posix::ThrowInOut;

// The temporary file's name repeats the start of the destination's name, so that a leftover
// after a crash shows what it belonged to, and stays within the length a name may have.
constexpr size_t kNameInTemporary = 64;

// Writes all of `bytes`, going on after a partial write; false, with errno set, on failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The permissions of a newly created file. The file mode mask can only be read by setting it,
// so it is set back at once.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Only a regular file that this user may write is replaced. A file without any write permission
// is kept as it is even for a user whom the system would let write it (the superuser).
void CheckMayReplace(const std::string& path, const struct stat& status) {
    if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0) {
        ThrowInOut(EACCES, path);
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowInOut(errno, path);
    }
}

// The rename is made durable where the directory may be opened (a directory may be writable
// but not readable). The destination has been replaced either way, so nothing here is an error.
void SyncDirectoryOf(const std::string& path) noexcept {
    const FileDescriptor directory(
        open(posix::ParentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) {
        fsync(directory.Get());
    }
}

}  // namespace

struct FileReplacement::State {
    explicit State(const std::string& path) : destination(posix::ResolveDestination(path, guard)) {}

    posix::InterruptionGuard guard;
    Destination destination;
    // An existing destination: opened to hold its lock, and what the new file keeps of it.
    FileDescriptor locked;
    std::optional<struct stat> existing_status;
    FileDescriptor temporary;
    std::optional<FileRemovedUnlessKept> temporary_removal;

    void LockExisting();
    void CreateTemporary();
    void KeepOwnerAndMode();
    [[noreturn]] void Fail(int error_number) const { ThrowInOut(error_number, destination.path); }
};

void FileReplacement::State::LockExisting() {
    struct stat status {};
    if (fstat(destination.existing.Get(), &status) != 0) {
        Fail(errno);
    }
    CheckMayReplace(destination.path, status);
    // Reopened through the kernel's own name for the place found, so the lock is on that file.
    const std::string place = "/proc/self/fd/" + std::to_string(destination.existing.Get());
    locked = FileDescriptor(open(place.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!locked.IsOpen() || flock(locked.Get(), LOCK_EX | LOCK_NB) != 0) {
        Fail(errno);
    }
    existing_status = status;
}

void FileReplacement::State::CreateTemporary() {
    const std::string name =
        destination.path.substr(destination.path.find_last_of('/') + 1, kNameInTemporary);
    int error = 0;
    std::string path = guard.WatchCreated([&] {
        std::string pattern = posix::ParentDirectory(destination.path) + "/." + name + ".XXXXXX";
        temporary = FileDescriptor(mkostemp(pattern.data(), O_CLOEXEC));
        error = errno;
        return temporary.IsOpen() ? pattern : std::string();
    });
    if (!temporary.IsOpen()) {
        Fail(error);
    }
    temporary_removal.emplace(std::move(path));
}

// The replaced file keeps its owner and group where this user may give them (the superuser
// always may), then its permissions, which a change of owner would clear in part.
void FileReplacement::State::KeepOwnerAndMode() {
    mode_t mode = NewFileMode();
    if (existing_status) {
        if (fchown(temporary.Get(), existing_status->st_uid, existing_status->st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                fchown(temporary.Get(), static_cast<uid_t>(-1), existing_status->st_gid);
        }
        mode = existing_status->st_mode & 07777;
    }
    if (fchmod(temporary.Get(), mode) != 0) {
        Fail(errno);
    }
}

FileReplacement::FileReplacement(const std::string& destination)
    : state_(std::make_unique<State>(destination)) {
    if (state_->destination.existing.IsOpen()) {
        state_->LockExisting();
    }
    state_->CreateTemporary();
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Append(std::string_view bytes) {
    if (!WriteAll(state_->temporary.Get(), bytes)) {
        state_->Fail(errno);
    }
}

void FileReplacement::Commit() {
    State& state = *state_;
    state.KeepOwnerAndMode();
    if (fsync(state.temporary.Get()) != 0 || !state.temporary.Close()) {
        state.Fail(errno);
    }
    int error = 0;
    const bool renamed = state.guard.ForgetOnceReplaced([&] {
        const bool done =
            rename(state.temporary_removal->Path().c_str(), state.destination.path.c_str()) == 0;
        error = errno;
        return done;
    });
    if (!renamed) {
        state.Fail(error);
    }
    // From here on the save has succeeded, and nothing turns that into an error.
    state.temporary_removal->Keep();
    if (state.destination.made_for_link) {
        state.destination.made_for_link->Keep();
    }
    SyncDirectoryOf(state.destination.path);
    state.locked.Close();
}

}  // namespace rozuduzod::system
