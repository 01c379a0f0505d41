/*
 * Thin wrappers over the host imports that node_system.js provides. Each passes a std::string as
 * pointer and length, not as a terminated string, and returns the import's error number, 0 for
 * success. Check or Throw turn a nonzero number into std::system_error in Node's category. File
 * owns a descriptor, and Open stores into it only on success.
 */
#include "system/node/node_files.hpp"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "system/node/node_error.hpp"

// The imports node_system.js gives.
extern "C" {
int rozuduzod_node_open(const char* path, size_t length, int how, uint32_t mode, int* fd);
int rozuduzod_node_close(int fd);
int rozuduzod_node_fstat(int fd, rozuduzod::system::node::Status* status);
int rozuduzod_node_stat(const char* path, size_t length, int follow,
                        rozuduzod::system::node::Status* status);
int rozuduzod_node_read(int fd, char* buffer, size_t size, double position, size_t* count);
int rozuduzod_node_write(int fd, const char* buffer, size_t size, size_t* count);
int rozuduzod_node_fsync(int fd);
int rozuduzod_node_fchown(int fd, uint32_t uid, uint32_t gid);
int rozuduzod_node_fchmod(int fd, uint32_t mode);
int rozuduzod_node_rename(const char* from, size_t from_length, const char* to, size_t to_length);
int rozuduzod_node_unlink(const char* path, size_t length);
int rozuduzod_node_may_write(const char* path, size_t length);
int rozuduzod_node_read_link(const char* path, size_t length, char** resolved,
                             size_t* resolved_length);
uint32_t rozuduzod_node_file_mode_mask();
void rozuduzod_node_random_bytes(unsigned char* buffer, size_t size);
void rozuduzod_node_end_by_signal(const char* name);
}

namespace rozuduzod::system::node {

// Close can be called more than once: fd_ becomes -1 before the close import runs, so a later
// Close, or the destructor, answers 0 without closing again.
int File::Close() noexcept {
    if (fd_ < 0) {
        return 0;
    }
    return rozuduzod_node_close(std::exchange(fd_, -1));
}

// On failure, file keeps what it held. On success, the move assignment first closes whatever file
// held.
int Open(const std::string& path, OpenFor purpose, uint32_t mode, File& file) {
    int fd = -1;
    const int error =
        rozuduzod_node_open(path.data(), path.size(), static_cast<int>(purpose), mode, &fd);
    if (error == 0) {
        file = File(fd);
    }
    return error;
}

int StatusOf(const File& file, Status& status) { return rozuduzod_node_fstat(file.Get(), &status); }

int StatusOf(const std::string& path, Status& status) {
    return rozuduzod_node_stat(path.data(), path.size(), 1, &status);
}

int LinkStatusOf(const std::string& path, Status& status) {
    return rozuduzod_node_stat(path.data(), path.size(), 0, &status);
}

int Read(const File& file, char* buffer, size_t size, int64_t position, size_t& count) {
    // The position crosses the import as a double, which is exact below 2^53. A negative position,
    // -1 as ReadFileSnapshot passes for pipes, asks for no position.
    return rozuduzod_node_read(file.Get(), buffer, size, static_cast<double>(position), &count);
}

// Write takes a raw descriptor, not a File, so standard output and standard error can be written
// without a File that would close them.
int Write(int fd, std::string_view bytes, size_t& count) {
    return rozuduzod_node_write(fd, bytes.data(), bytes.size(), &count);
}

int Sync(const File& file) { return rozuduzod_node_fsync(file.Get()); }

int ChangeOwner(const File& file, uint32_t uid, uint32_t gid) {
    return rozuduzod_node_fchown(file.Get(), uid, gid);
}

int ChangeMode(const File& file, uint32_t mode) { return rozuduzod_node_fchmod(file.Get(), mode); }

int Rename(const std::string& from, const std::string& to) {
    return rozuduzod_node_rename(from.data(), from.size(), to.data(), to.size());
}

int Remove(const std::string& path) { return rozuduzod_node_unlink(path.data(), path.size()); }

int MayWrite(const std::string& path) { return rozuduzod_node_may_write(path.data(), path.size()); }

int ReadLink(const std::string& path, std::string& target) {
    char* bytes = nullptr;
    size_t length = 0;
    const int error = rozuduzod_node_read_link(path.data(), path.size(), &bytes, &length);
    if (error == 0) {
        // The host's block is freed with std::free once it is copied. The copy goes by length, so
        // target may hold NUL bytes.
        const std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
        target.assign(bytes, length);
    }
    return error;
}

uint32_t FileModeMask() { return rozuduzod_node_file_mode_mask(); }

std::string RandomName(size_t length) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name(length, '\0');
    // Each random byte picks a letter by its value modulo 62: byte 200 gives 200 % 62 = 14, which
    // is 'O'.
    rozuduzod_node_random_bytes(reinterpret_cast<unsigned char*>(name.data()), name.size());
    for (char& letter : name) {
        letter = kLetters[static_cast<unsigned char>(letter) % kLetters.size()];
    }
    return name;
}

void EndBySignal(const char* signal_name, int signal_number) {
    rozuduzod_node_end_by_signal(signal_name);
    // The exit status follows the shell's convention for a program a signal ended: SIGINT, 2,
    // gives 130.
    std::_Exit(128 + signal_number);  // only if the signal is held back
}

void Throw(int number, const std::string& path) {
    throw std::system_error(NodeError(number), path);
}

void Check(int number, const std::string& path) {
    if (number != 0) {
        Throw(number, path);
    }
}

// Only the last '/' counts: "a/b/c" gives "a/b", "/name" gives "/", and "dir/" gives "dir".
std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace rozuduzod::system::node
