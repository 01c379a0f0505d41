#include "system/posix/destination.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rozuduzod::system::posix {
namespace {

bool IsLink(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

FileRemovedUnlessKept::~FileRemovedUnlessKept() {
    if (!path_.empty()) {
        unlink(path_.c_str());
    }
}

Destination ResolveDestination(const std::string& path, InterruptionGuard& guard) {
    Destination destination;
    destination.existing = FileDescriptor(open(path.c_str(), O_PATH | O_CLOEXEC));
    if (destination.existing.IsOpen()) {
        destination.path = DescriptorPath(destination.existing.Get());
        return destination;
    }
    if (errno != ENOENT) {
        ThrowInOut(errno, path);
    }
    if (!IsLink(path)) {
        destination.path = path;
        return destination;
    }
    // Only a creating open follows a link to a file that is not there, and only where the
    // system allows it.
    FileDescriptor made;
    int error = 0;
    destination.path = guard.WatchCreated([&] {
        made = FileDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
        error = errno;
        return made.IsOpen() ? DescriptorPath(made.Get()) : std::string();
    });
    if (!made.IsOpen()) {
        ThrowInOut(error, path);
    }
    destination.made_for_link.emplace(destination.path);
    return destination;
}

}  // namespace rozuduzod::system::posix
