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

// A write beyond the user's limit on file sizes (`ulimit -f`) would end the program with SIGXFSZ,
// leaving a save's temporary file behind or a listing cut off without a word; while this object
// lives the signal is ignored, so that the write fails (EFBIG) as on any other write error. A
// program that handles or ignores the signal itself is left alone.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    bool taken_over_ = false;
};

// Raises the system error `error_number` met on `path`.
[[noreturn]] void ThrowInOut(int error_number, const std::string& path);

// A path as the directory that holds what it names and the last name in it: "a/b" and "name" of
// "a/b/name", "." and "name" of "name", "/" and "name" of "/name". The name is empty for a path
// that ends in "/".
struct PathParts {
    std::string directory;
    std::string name;
};
PathParts SplitPath(const std::string& path);

// "dir" of "dir/name", "." of a name without a directory.
std::string ParentDirectory(const std::string& path);

// The text of the symbolic link `name` in the directory `directory`; false, with errno set, when
// it cannot be read.
bool ReadLinkAt(int directory, const std::string& name, std::string& text);

}  // namespace rozuduzod::system::posix
