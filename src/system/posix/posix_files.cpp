#include "system/posix/posix_files.hpp"

#include <unistd.h>

#include <system_error>

namespace rozuduzod::system::posix {

bool FileDescriptor::Close() noexcept {
    if (fd_ < 0) {
        return true;
    }
    return close(std::exchange(fd_, -1)) == 0;
}

void ThrowInOut(int error_number, const std::string& path) {
    throw std::system_error(error_number, std::generic_category(), path);
}

std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DescriptorPath(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), path.data(), path.size());
        if (length < 0) {
            ThrowInOut(errno, link);
        }
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);  // the path may have been cut off
    }
}

}  // namespace rozuduzod::system::posix
