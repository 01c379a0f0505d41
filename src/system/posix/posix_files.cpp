/*
 * Implements the shared POSIX file helpers: a descriptor closed once, SIGXFSZ ignored for an
 * object's lifetime, system errors thrown on a path, paths split at their last slash, and link
 * texts read whole.
 */
#include "system/posix/posix_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace rozuduzod::system::posix {

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // Only a successful takeover is recorded, so the destructor resets only an action this
        // object changed.
        taken_over_ = sigaction(SIGXFSZ, &ignore, nullptr) == 0;
    }
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (taken_over_) {
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigaction(SIGXFSZ, &default_action, nullptr);
    }
}

bool FileDescriptor::Close() noexcept {
    if (fd_ < 0) {
        return true;
    }
    // fd_ becomes -1 before close runs, so a failed close is never retried by a later Close or the
    // destructor.
    return close(std::exchange(fd_, -1)) == 0;
}

void ThrowInOut(int error_number, const std::string& path) {
    throw std::system_error(error_number, std::generic_category(), path);
}

PathParts SplitPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    // For "/name" the slash is at 0, giving "/"; for "a/b/name" it is at 3, giving "a/b".
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string ParentDirectory(const std::string& path) { return SplitPath(path).directory; }

bool ReadLinkAt(int directory, const std::string& name, std::string& text) {
    text.assign(256, '\0');
    for (;;) {
        const ssize_t length = readlinkat(directory, name.c_str(), text.data(), text.size());
        if (length < 0) {
            return false;
        }
        // A length equal to the buffer may be cut off, so the buffer doubles (256, 512, …) and the
        // read repeats.
        if (static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            return true;
        }
        text.resize(text.size() * 2);  // the text may have been cut off
    }
}

}  // namespace rozuduzod::system::posix
