// Reading files whole, and what the converter asks of paths, by Windows' own handles.

#include <windows.h>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "system/windows/windows_errors.hpp"
#include "system/windows/windows_files.hpp"

namespace rozuduzod::system {
namespace {

using windows::Handle;
using windows::ThrowLastError;

constexpr DWORD kReadSize = DWORD{64} * 1024;

// Opens a file to be read while others may read it too but not write it: Windows refuses the
// open (ERROR_SHARING_VIOLATION) while another program has the file open for writing, and
// refuses every writer while it is open here, so what is read is one snapshot. A directory is
// refused as Windows refuses it (ERROR_ACCESS_DENIED).
Handle OpenSharedForReading(const std::string& path) {
    Handle file(CreateFileW(windows::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen()) {
        ThrowLastError(path);
    }
    return file;
}

// Where a file on a disk is read, its size is known and the buffer is made for it; the byte of
// room beyond it is where a read past the known end would show. Anything else (a pipe, a
// device) grows the buffer as it comes.
size_t FirstBufferSize(HANDLE file) {
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
        return static_cast<size_t>(size.QuadPart) + 1;
    }
    return kReadSize;
}

std::string ReadToEnd(HANDLE file, const std::string& path) {
    std::string bytes(FirstBufferSize(file), '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, MAXDWORD));
        if (!ReadFile(file, bytes.data() + filled, wanted, &count, nullptr)) {
            // The writing end of a pipe has closed: that is its end.
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                count = 0;
            } else {
                ThrowLastError(path);
            }
        }
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += count;
    }
}

bool IsAbsent(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::string ReadFileSnapshot(const std::string& path) {
    const Handle file = OpenSharedForReading(path);
    return ReadToEnd(file.Get(), path);
}

FileKind KindOfFile(const std::string& path) {
    const Handle file = windows::OpenToInspect(windows::WidePath(path));
    if (!file.IsOpen()) {
        if (IsAbsent(GetLastError())) {
            return FileKind::kMissing;
        }
        ThrowLastError(path);
    }
    // A device (NUL, CON) or a pipe tells nothing more of itself.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return FileKind::kOther;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.Get(), &information)) {
        ThrowLastError(path);
    }
    return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kOther
                                                                          : FileKind::kRegular;
}

bool DirectoryOfExists(const std::string& path) {
    const std::optional<std::wstring> wide = windows::WideFromNarrow(path);
    if (!wide) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(windows::ParentDirectory(*wide).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    const std::optional<std::wstring> wide_a = windows::WideFromNarrow(a);
    const std::optional<std::wstring> wide_b = windows::WideFromNarrow(b);
    if (!wide_a || !wide_b) {
        return false;
    }
    const Handle file_a = windows::OpenToInspect(*wide_a);
    const Handle file_b = windows::OpenToInspect(*wide_b);
    windows::FileId id_a;
    windows::FileId id_b;
    return file_a.IsOpen() && file_b.IsOpen() && windows::ReadFileId(file_a.Get(), id_a) &&
           windows::ReadFileId(file_b.Get(), id_b) && id_a == id_b;
}

}  // namespace rozuduzod::system
