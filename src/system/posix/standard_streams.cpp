// The standard streams of a POSIX process.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "system/posix/posix_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// Writes all of `bytes` to `fd`; false, with errno set, when that fails.
bool WriteAll(int fd, std::string_view bytes) {
    const posix::FileSizeSignalIgnored file_size_signal_ignored;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Where the pipe's reader has gone, the program ends as any program does when SIGPIPE finds it,
// also when it was started with SIGPIPE ignored.
[[noreturn]] void EndAsClosedPipe() {
    signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);  // only if the signal is held back
}

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
    if (!WriteAll(STDOUT_FILENO, bytes)) {
        if (errno == EPIPE) {
            EndAsClosedPipe();
        }
        throw std::system_error(errno, std::generic_category(), "standard output");
    }
}

void WriteStandardError(std::string_view bytes) noexcept { WriteAll(STDERR_FILENO, bytes); }

}  // namespace rozuduzod::system
