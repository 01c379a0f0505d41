#include "standard_output.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "errors.hpp"
#include "file_errors.hpp"

namespace rozuduzod::cli {
namespace {

constexpr size_t kChunkSize = size_t{64} * 1024;

// Writes all of `bytes` to `fd`; false, with errno set, when that fails.
bool WriteAll(int fd, std::string_view bytes) {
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

// Where the pipe's reader has gone, the converter ends as any program does when SIGPIPE finds
// it, also when it was started with SIGPIPE ignored.
[[noreturn]] void EndAsClosedPipe() {
    signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);  // only if the signal is held back
}

}  // namespace

void StandardOutput::Write(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void StandardOutput::Flush() {
    if (!WriteAll(STDOUT_FILENO, pending_)) {
        if (errno == EPIPE) {
            EndAsClosedPipe();
        }
        throw EInOutError(InOutCodeFromErrno(errno, "-"));
    }
    pending_.clear();
}

void WriteToStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace rozuduzod::cli
