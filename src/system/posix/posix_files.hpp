#pragma once
// What the POSIX implementations of the file pieces share.

#include <string>
#include <utility>

namespace rozuduzod::system::posix {

// An open file descriptor, closed when this object ends.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes now; false, with errno set, when closing reports an error (a write that failed late).
    bool Close() noexcept;

  private:
    int fd_ = -1;
};

// Raises the system error `error_number` met on `path`.
[[noreturn]] void ThrowInOut(int error_number, const std::string& path);

// "dir" of "dir/name", "." of a name without a directory.
std::string ParentDirectory(const std::string& path);

// The path the kernel itself gives the open file: every link on the way resolved.
std::string DescriptorPath(int fd);

}  // namespace rozuduzod::system::posix
