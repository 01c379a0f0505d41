#pragma once
// What the Windows implementations of the file pieces share.

#include <windows.h>

#include <string>
#include <utility>

namespace rozuduzod::system::windows {

// An open handle, closed when this object ends.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    void Close() noexcept {
        if (IsOpen()) {
            CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        }
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Which file a handle is open on: the volume and the file's number on it, the same for every name
// and link that leads to the file.
struct FileId {
    DWORD volume = 0;
    DWORD index_high = 0;
    DWORD index_low = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of the file open as `file`; false, with the last error set, when it cannot be read.
bool ReadFileId(HANDLE file, FileId& id);

// Opens what `path` names (links followed) only to ask what it is: every other program may go on
// reading, writing and deleting it. A closed handle, with the last error set, when that fails.
Handle OpenToInspect(const std::wstring& path);

// "dir" of "dir\name" (either slash), "." of a bare name; a drive's root keeps its backslash.
std::wstring ParentDirectory(const std::wstring& path);

// The last name of a path, after its last slash or drive colon.
std::wstring LastName(const std::wstring& path);

// The absolute form of `path`, as Windows itself completes it against the current directory.
std::wstring FullPath(const std::wstring& path, const std::string& path_for_errors);

}  // namespace rozuduzod::system::windows
