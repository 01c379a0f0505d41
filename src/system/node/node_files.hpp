#pragma once
// Node's own file API as the Node implementation's pieces use it (node_system.js makes the
// calls). Paths are the system's bytes; every error is Node's, numbered as the host system
// numbers it (see node_error.hpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace rozuduzod::system::node {

enum class Kind : uint32_t { kRegular = 1, kDirectory = 2, kLink = 3, kPipe = 4, kOther = 5 };

// What Node tells of a file. The words are laid out as node_system.js stores them.
struct Status {
    Kind kind;
    uint32_t mode;
    uint32_t uid;
    uint32_t gid;
    uint32_t size_low;
    uint32_t size_high;
    uint32_t device_low;
    uint32_t device_high;
    uint32_t inode_low;
    uint32_t inode_high;
    uint32_t modified_seconds;
    uint32_t modified_nanoseconds;

    uint64_t Size() const { return uint64_t{size_high} << 32 | size_low; }
    // The same file: the same device and inode.
    bool IsSameFileAs(const Status& other) const {
        return device_low == other.device_low && device_high == other.device_high &&
               inode_low == other.inode_low && inode_high == other.inode_high;
    }
    // The size or modification time differ: the file changed meanwhile.
    bool ChangedFrom(const Status& other) const {
        return Size() != other.Size() || modified_seconds != other.modified_seconds ||
               modified_nanoseconds != other.modified_nanoseconds;
    }
};

// How a file is opened.
enum class OpenFor : int {
    kReading = 0,
    // Without waiting for a writer where it is a pipe: to look at a file that may be anything.
    kLooking = 1,
    // A new file, which must not exist yet.
    kCreatingNew = 2,
    // Created where it is missing, links followed as the system follows them.
    kCreatingThroughLinks = 3,
    kDirectory = 4,
};

// An open file of Node's, closed when this object ends.
class File {
  public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    ~File() { Close(); }
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes now; 0, or the error closing reports (a write that failed late).
    int Close() noexcept;

  private:
    int fd_ = -1;
};

// Each of these answers 0 or the number of Node's error.
int Open(const std::string& path, OpenFor purpose, uint32_t mode, File& file);
int StatusOf(const File& file, Status& status);
int StatusOf(const std::string& path, Status& status);      // links followed
int LinkStatusOf(const std::string& path, Status& status);  // the link itself
// Reads at `position`, or onwards from where the file stands when there is none (a pipe).
int Read(const File& file, char* buffer, size_t size, int64_t position, size_t& count);
int Write(int fd, std::string_view bytes, size_t& count);
int Sync(const File& file);
// kUnchangedOwner keeps the owner as it is.
constexpr uint32_t kUnchangedOwner = 0xFFFFFFFF;
int ChangeOwner(const File& file, uint32_t uid, uint32_t gid);
int ChangeMode(const File& file, uint32_t mode);
int Rename(const std::string& from, const std::string& to);
int Remove(const std::string& path);
int MayWrite(const std::string& path);
int ReadLink(const std::string& path, std::string& target);
// The process's file mode mask.
uint32_t FileModeMask();
// A name that no other program can guess, of `length` letters and digits.
std::string RandomName(size_t length);
// Ends the process as the signal named ends a program that does not handle it.
[[noreturn]] void EndBySignal(const char* signal_name, int signal_number);

// Raises Node's error `number` met on `path`.
[[noreturn]] void Throw(int number, const std::string& path);
// Raises the error `number` unless it is 0.
void Check(int number, const std::string& path);

// "dir" of "dir/name", "." of a name without a directory.
std::string ParentDirectory(const std::string& path);

}  // namespace rozuduzod::system::node
