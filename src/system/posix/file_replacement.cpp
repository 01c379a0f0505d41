// Replacing a file whole: the new content goes to a temporary file in the destination's
// directory, which takes the destination's place by a rename once it is complete and on the
// disk. Every step after the destination is found goes through the handle of its directory, so
// that the save stays with the file it found wherever that directory is moved, and never reaches
// another file by a path that has come to mean something else.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>

#include "system/posix/destination.hpp"
#include "system/posix/interruption_guard.hpp"
#include "system/posix/posix_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

using posix::Destination;
using posix::FileDescriptor;
using posix::FileSizeSignalIgnored;
using posix::MadeFile;
using posix::ThrowInOut;

// The temporary file's name repeats the start of the destination's name, so that a leftover
// after a crash shows what it belonged to, and stays within the length a name may have.
constexpr size_t kNameInTemporary = 64;
constexpr int kTemporaryNameTries = 100;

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

// ".NAME.XXXXXX" with six random letters or digits: another program cannot foresee it.
std::string TemporaryName(const std::string& destination_name) {
    static constexpr char kCharacters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device()()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
    // Appended piece by piece: GCC 12 at -O3 takes `"." + substr(...)` for an overlapping copy
    // (-Wrestrict), which stops the Release build.
    std::string name = ".";
    name += destination_name.substr(0, kNameInTemporary);
    name += '.';
    for (int i = 0; i < 6; ++i) {
        name += kCharacters[pick(random)];
    }
    return name;
}

// The rename is made durable where the directory may be opened for reading (a directory may be
// writable but not readable). The destination has been replaced either way, so nothing here is
// an error.
void SyncDirectory(int directory) noexcept {
    const FileDescriptor readable(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.IsOpen()) {
        fsync(readable.Get());
    }
}

}  // namespace

// The members end in the reverse order: the made files are removed through the directory's
// handle before it closes, and while the guard still watches them.
struct FileReplacement::State {
    explicit State(const std::string& destination_path)
        : path(destination_path), destination(posix::ResolveDestination(path, guard)) {}

    std::string path;  // as the user gave it, for the errors
    posix::InterruptionGuard guard;
    FileSizeSignalIgnored file_size_signal_ignored;
    Destination destination;
    FileDescriptor temporary;
    std::optional<MadeFile> temporary_file;

    int Directory() const { return destination.directory.Get(); }
    bool ReplacesExisting() const { return destination.found && !destination.made_for_link; }

    void LockExisting();
    void CreateTemporary();
    void KeepOwnerAndMode();
    void CheckNameStillRefersToFound() const;
    [[noreturn]] void Fail(int error_number) const { ThrowInOut(error_number, path); }
};

// Opened through the directory's handle without following a link, and checked to be the file
// found, so that the lock is on that very file.
void FileReplacement::State::LockExisting() {
    FileDescriptor& locked = destination.held;
    locked = FileDescriptor(openat(Directory(), destination.name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!locked.IsOpen() || fstat(locked.Get(), &status) != 0) {
        Fail(errno);
    }
    if (!posix::SameFile(status, *destination.found)) {
        Fail(EBUSY);
    }
    if (flock(locked.Get(), LOCK_EX | LOCK_NB) != 0) {
        Fail(errno);
    }
}

// Made by its handle in the destination's directory, under a name no other file has.
void FileReplacement::State::CreateTemporary() {
    int error = EEXIST;
    for (int tries = 0; tries < kTemporaryNameTries && error == EEXIST; ++tries) {
        const std::string name = TemporaryName(destination.name);
        temporary_file = guard.MakeWatched(Directory(), name, [&] {
            temporary = FileDescriptor(
                openat(Directory(), name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
            error = errno;
            return temporary.Get();
        });
        if (temporary_file) {
            return;
        }
    }
    Fail(error);
}

// The replaced file keeps its owner and group where this user may give them (the superuser
// always may), then its permissions, which a change of owner would clear in part.
void FileReplacement::State::KeepOwnerAndMode() {
    mode_t mode = NewFileMode();
    if (ReplacesExisting()) {
        const struct stat& existing = *destination.found;
        if (fchown(temporary.Get(), existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                fchown(temporary.Get(), static_cast<uid_t>(-1), existing.st_gid);
        }
        mode = existing.st_mode & 07777;
    }
    if (fchmod(temporary.Get(), mode) != 0) {
        Fail(errno);
    }
}

// The name in the directory still refers to the file found at the start (a new file's name is
// still free): otherwise another program has put something else there meanwhile, which the save
// must not replace.
void FileReplacement::State::CheckNameStillRefersToFound() const {
    struct stat now {};
    if (fstatat(Directory(), destination.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            Fail(errno);
        }
        if (destination.found) {
            Fail(EBUSY);
        }
        return;
    }
    if (!destination.found || !posix::SameFile(now, *destination.found)) {
        Fail(EBUSY);
    }
}

FileReplacement::FileReplacement(const std::string& destination)
    : state_(std::make_unique<State>(destination)) {
    if (state_->ReplacesExisting()) {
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
    state.CheckNameStillRefersToFound();
    int error = 0;
    const bool renamed = posix::InterruptionGuard::KeepOnceReplaced(
        [&] {
            const bool done = renameat(state.Directory(), state.temporary_file->Name().c_str(),
                                       state.Directory(), state.destination.name.c_str()) == 0;
            error = errno;
            return done;
        },
        {&*state.temporary_file,
         state.destination.made_for_link ? &*state.destination.made_for_link : nullptr});
    if (!renamed) {
        state.Fail(error);
    }
    // From here on the save has succeeded, and nothing turns that into an error.
    SyncDirectory(state.Directory());
    state.destination.held.Close();
}

}  // namespace rozuduzod::system
