// Where the core runs under Node, its C library reaches the files through emscripten's Node file
// system. That covers opening, reading, writing, renaming and the owner and permissions of
// files, so the POSIX implementation serves unchanged; what the emulation leaves out or gets
// wrong is given the system's own call through Node here:
// - a file is made durable (fsync) and a permission asked (faccessat) of the system itself, not
//   assumed;
// - a new file's permissions take the process's own file mode mask;
// - a name longer than the system allows is refused, not cut short (which would open another
//   file), and a pipe or device is read as it comes, not at a position;
// - a signal whose action is the default ends the program as it ends a native one;
// Node has no advisory locks, so a file another program holds open for writing is not noticed.

#include <emscripten.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/system.hpp"

namespace {

// clang-format off
// 0, or the C library's number of the error that Node met.
EM_JS(int, SyncFileToDisk, (int fd), {
    try {
        var stream = FS.getStream(fd);
        if (!stream) {
            return ERRNO_CODES.EBADF;
        }
        fs.fsyncSync(stream.nfd);
        return 0;
    } catch (error) {
        return ERRNO_CODES[error.code] || ERRNO_CODES.EIO;
    }
});

EM_JS(int, AccessFile, (const char* path, int mode), {
    try {
        fs.accessSync(UTF8ToString(path), mode);
        return 0;
    } catch (error) {
        return ERRNO_CODES[error.code] || ERRNO_CODES.EACCES;
    }
});

EM_JS(int, SetFileModeMask, (int mask), {
    return process.umask(mask);
});

// Node ignores SIGPIPE for itself; a signal handler of Node's own that is stopped leaves the
// default action in place, and the signal is then sent as any other program would send it.
EM_JS(void, EndBySignal, (const char* signal_name), {
    var name = UTF8ToString(signal_name);
    var nothing = function() {};
    process.on(name, nothing);
    process.removeListener(name, nothing);
    process.kill(process.pid, name);
});

EM_JS(void, AdjustNodeFileSystem, (), {
    if (typeof FS != "object" || typeof ENVIRONMENT_IS_NODE == "undefined" || !ENVIRONMENT_IS_NODE) {
        return;
    }
    var open = FS.open;
    FS.open = function(path, flags) {
        if (typeof path == "string" &&
            path.split("/").some(function(part) { return Buffer.byteLength(part) > 255; })) {
            throw new FS.ErrnoError(ERRNO_CODES.ENAMETOOLONG);
        }
        var stream = open.apply(this, arguments);
        if (stream.nfd !== undefined && !fs.fstatSync(stream.nfd).isFile()) {
            stream.seekable = false;
        }
        return stream;
    };
});
// clang-format on

// Done before main, once the file system is there.
[[maybe_unused]] const bool kNodeFileSystemAdjusted = (AdjustNodeFileSystem(), true);

// The signals a user or a closed pipe sends to end a program.
const char* NameOfSignal(int signal_number) {
    switch (signal_number) {
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        case SIGPIPE:
            return "SIGPIPE";
        case SIGTERM:
            return "SIGTERM";
        default:
            return nullptr;
    }
}

int Result(int error_number) {
    if (error_number != 0) {
        errno = error_number;
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" {

int fsync(int fd) { return Result(SyncFileToDisk(fd)); }

// As the system answers for this process's user; only paths from the current directory are asked.
int faccessat(int dirfd, const char* path, int mode, int /*flags*/) {
    if (dirfd != AT_FDCWD) {
        return Result(ENOSYS);
    }
    return Result(AccessFile(path, mode));
}

mode_t umask(mode_t mask) { return static_cast<mode_t>(SetFileModeMask(static_cast<int>(mask))); }

int raise(int signal_number) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0) {
        return -1;
    }
    if ((action.sa_flags & SA_SIGINFO) != 0) {
        siginfo_t info{};
        action.sa_sigaction(signal_number, &info, nullptr);
    } else if (action.sa_handler == SIG_DFL && NameOfSignal(signal_number) != nullptr) {
        EndBySignal(NameOfSignal(signal_number));
    } else if (action.sa_handler != SIG_IGN) {
        action.sa_handler(signal_number);
    }
    return 0;
}

}  // extern "C"
