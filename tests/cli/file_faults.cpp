// Preloaded into the converter by its tests (LD_PRELOAD) to play what can happen around it while
// it works. ROZUDUZOD_SYNC_FAULT says what happens at the moment a saved file is made durable, as
// one action or several separated by "," and taken in their order:
//   "file"                     syncing a regular file fails with EIO, as a failing disk does
//   "directory"                syncing a directory fails with EIO
//   "signal:N"                 syncing a regular file first receives signal N, as from Ctrl-C
//                              or kill
//   "rename-directory:OLD:NEW" syncing a regular file first renames the directory OLD to NEW
//                              (relative to the working directory), as another program or the
//                              user moving the destination's folder meanwhile
//   "replace:NAME"             syncing a regular file first puts a new file of another program
//                              at NAME (relative to the working directory) in place of what is
//                              there, if anything
// ROZUDUZOD_READ_FAULT says what another program does to the file named NAME right after the
// converter's first read of it:
//   "append:NAME"   appends a line to it, as a logbook adding a fill-up does
//   "rewrite:NAME"  changes its first byte and sets its modification time back, as a rewrite
//                   within the clock's resolution looks
// ROZUDUZOD_CREATE_FAULT="signal:N:NAME" sends signal N right after the converter has made the
// file named NAME (an open that creates it returned), as a Ctrl-C at that moment.
// ROZUDUZOD_STAT_FAULT=NAME makes asking for the status of a file named NAME (its path ending in
// "/NAME", or NAME itself) fail with EIO, as a failing disk or a lost network share does; through
// the C library's functions, and through its syscall() for statx, as Node asks.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The C library's own function of that name, which the one here stands in front of.
template <typename Function>
Function Real(const char* name) {
    void* const symbol = dlsym(RTLD_NEXT, name);
    Function real = nullptr;
    std::memcpy(&real, &symbol, sizeof real);
    return real;
}

int RealSync(int fd) { return Real<int (*)(int)>("fsync")(fd); }

bool IsDirectory(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// What another program puts in the destination's place ("replace:NAME").
constexpr std::string_view kOtherProgramsFile = "another program's\r\n";

// Takes one action of ROZUDUZOD_SYNC_FAULT; false when the sync is to fail.
bool TakeSyncAction(std::string_view action, bool directory) {
    if (action == "file") {
        return directory;
    }
    if (action == "directory") {
        return !directory;
    }
    if (directory) {
        return true;
    }
    if (action.starts_with("signal:")) {
        raise(std::atoi(std::string(action.substr(7)).c_str()));
    } else if (action.starts_with("rename-directory:")) {
        const std::string_view names = action.substr(17);
        const size_t colon = names.find(':');
        rename(std::string(names.substr(0, colon)).c_str(),
               std::string(names.substr(colon + 1)).c_str());
    } else if (action.starts_with("replace:")) {
        const std::string name(action.substr(8));
        unlink(name.c_str());
        const int other = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        (void)!write(other, kOtherProgramsFile.data(), kOtherProgramsFile.size());
        close(other);
    }
    return true;
}

}  // namespace

extern "C" int fsync(int fd) {
    const char* const setting = std::getenv("ROZUDUZOD_SYNC_FAULT");
    std::string_view actions = setting != nullptr ? setting : "";
    const bool directory = IsDirectory(fd);
    while (!actions.empty()) {
        const size_t comma = std::min(actions.find(','), actions.size());
        if (!TakeSyncAction(actions.substr(0, comma), directory)) {
            errno = EIO;
            return -1;
        }
        actions.remove_prefix(std::min(comma + 1, actions.size()));
    }
    return RealSync(fd);
}

namespace {

// Whether `fd` is the file whose name ends in "/" + name.
bool IsFileNamed(int fd, std::string_view name) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    const std::string_view target(path, length > 0 ? static_cast<size_t>(length) : 0);
    return target.ends_with("/" + std::string(name));
}

void ChangeBehindTheReader(int fd, std::string_view change) {
    const std::string place = "/proc/self/fd/" + std::to_string(fd);
    struct stat before {};
    fstat(fd, &before);
    const int other = open(place.c_str(), O_WRONLY | O_CLOEXEC);
    if (change == "append") {
        lseek(other, 0, SEEK_END);
        (void)!write(other, "1998\r\n", 6);
    } else {
        char first = 0;
        (void)!pread(fd, &first, 1, 0);
        first = first == '2' ? '3' : '2';
        (void)!pwrite(other, &first, 1, 0);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        futimens(other, times);
    }
    close(other);
}

// After the first read of the file named in ROZUDUZOD_READ_FAULT, changes it as asked.
void AfterRead(int fd, ssize_t count) {
    static bool changed = false;
    const char* const setting = std::getenv("ROZUDUZOD_READ_FAULT");
    const std::string_view fault = setting != nullptr ? setting : "";
    const size_t colon = fault.find(':');
    if (!changed && count > 0 && colon != std::string_view::npos &&
        IsFileNamed(fd, fault.substr(colon + 1))) {
        changed = true;
        const int saved_errno = errno;
        ChangeBehindTheReader(fd, fault.substr(0, colon));
        errno = saved_errno;
    }
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    const ssize_t count = Real<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
    AfterRead(fd, count);
    return count;
}

// Node reads files at positions, through the library it is built on.
extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    const ssize_t count =
        Real<ssize_t (*)(int, void*, size_t, off_t)>("pread64")(fd, buffer, size, offset);
    AfterRead(fd, count);
    return count;
}

namespace {

// Whether ROZUDUZOD_STAT_FAULT names the file at `path`; errno is then EIO.
bool StatusFails(const char* path) {
    const char* const setting = std::getenv("ROZUDUZOD_STAT_FAULT");
    if (setting == nullptr || *setting == '\0' || path == nullptr) {
        return false;
    }
    const std::string_view named(path);
    const std::string name(setting);
    if (named != name && !named.ends_with("/" + name)) {
        return false;
    }
    errno = EIO;
    return true;
}

}  // namespace

extern "C" int stat(const char* path, struct stat* status) {
    if (StatusFails(path)) {
        return -1;
    }
    return Real<int (*)(const char*, struct stat*)>("stat")(path, status);
}

extern "C" int stat64(const char* path, struct stat64* status) {
    if (StatusFails(path)) {
        return -1;
    }
    return Real<int (*)(const char*, struct stat64*)>("stat64")(path, status);
}

extern "C" int fstatat(int directory, const char* path, struct stat* status, int flags) {
    if (StatusFails(path)) {
        return -1;
    }
    return Real<int (*)(int, const char*, struct stat*, int)>("fstatat")(directory, path, status,
                                                                         flags);
}

extern "C" int fstatat64(int directory, const char* path, struct stat64* status, int flags) {
    if (StatusFails(path)) {
        return -1;
    }
    return Real<int (*)(int, const char*, struct stat64*, int)>("fstatat64")(directory, path,
                                                                             status, flags);
}

extern "C" int statx(int directory, const char* path, int flags, unsigned int mask,
                     struct statx* status) {
    if (StatusFails(path)) {
        return -1;
    }
    return Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(
        directory, path, flags, mask, status);
}

// A system call's arguments are six machine words at most; a caller that passes fewer leaves the
// rest unread by the kernel.
extern "C" long syscall(long number, ...) {
    constexpr int kArgumentCount = 6;
    long arguments[kArgumentCount] = {};
    va_list list;
    va_start(list, number);
    for (long& argument : arguments) {
        argument = va_arg(list, long);
    }
    va_end(list);
    if (number == SYS_statx && StatusFails(reinterpret_cast<const char*>(arguments[1]))) {
        return -1;
    }
    return Real<long (*)(long, ...)>("syscall")(number, arguments[0], arguments[1], arguments[2],
                                                arguments[3], arguments[4], arguments[5]);
}

namespace {

// After an open that may have made a file: the signal ROZUDUZOD_CREATE_FAULT asks for, once the
// file it names has been made.
int AfterOpen(int fd, int flags) {
    const char* const setting = std::getenv("ROZUDUZOD_CREATE_FAULT");
    std::string_view fault = setting != nullptr ? setting : "";
    if (fd < 0 || (flags & O_CREAT) == 0 || !fault.starts_with("signal:")) {
        return fd;
    }
    fault.remove_prefix(std::string_view("signal:").size());
    const size_t colon = fault.find(':');
    if (colon != std::string_view::npos && IsFileNamed(fd, fault.substr(colon + 1))) {
        const int saved_errno = errno;
        raise(std::atoi(std::string(fault.substr(0, colon)).c_str()));
        errno = saved_errno;
    }
    return fd;
}

// The mode an open takes only when it may make a file (O_CREAT, O_TMPFILE).
#define MODE_OF(flags)                                                \
    mode_t mode = 0;                                                  \
    if (((flags)&O_CREAT) != 0 || ((flags)&O_TMPFILE) == O_TMPFILE) { \
        va_list list;                                                 \
        va_start(list, flags);                                        \
        mode = static_cast<mode_t>(va_arg(list, int));                \
        va_end(list);                                                 \
    }

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    MODE_OF(flags)
    return AfterOpen(Real<int (*)(const char*, int, ...)>("open")(path, flags, mode), flags);
}

extern "C" int open64(const char* path, int flags, ...) {
    MODE_OF(flags)
    return AfterOpen(Real<int (*)(const char*, int, ...)>("open64")(path, flags, mode), flags);
}

extern "C" int openat(int directory, const char* path, int flags, ...) {
    MODE_OF(flags)
    return AfterOpen(
        Real<int (*)(int, const char*, int, ...)>("openat")(directory, path, flags, mode), flags);
}

extern "C" int openat64(int directory, const char* path, int flags, ...) {
    MODE_OF(flags)
    return AfterOpen(
        Real<int (*)(int, const char*, int, ...)>("openat64")(directory, path, flags, mode), flags);
}
