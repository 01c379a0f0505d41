// The standard streams, written through Node straight to the process's own descriptors.

#include <signal.h>

#include <system_error>

#include "system/node/node_error.hpp"
#include "system/node/node_files.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// Writes all of `bytes` to `fd`; 0, or the number of the error that stopped it. A descriptor
// that another program made non-blocking is waited for.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        size_t written = 0;
        const int error = node::Write(fd, bytes, written);
        if (error != 0 && !node::Means(error, std::errc::resource_unavailable_try_again)) {
            return error;
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

}  // namespace

// Where the pipe's reader has gone, the program ends as any program does when SIGPIPE finds it
// (Node itself ignores SIGPIPE).
void WriteStandardOutput(std::string_view bytes) {
    const int error = WriteAll(kStandardOutput, bytes);
    if (error == 0) {
        return;
    }
    if (node::Means(error, std::errc::broken_pipe)) {
        node::EndBySignal("SIGPIPE", SIGPIPE);
    }
    node::Throw(error, "standard output");
}

void WriteStandardError(std::string_view bytes) noexcept { WriteAll(kStandardError, bytes); }

}  // namespace rozuduzod::system
