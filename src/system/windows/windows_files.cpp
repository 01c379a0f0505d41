/*
 * Helpers that work on files through handles and on path text. OpenToInspect opens a file or
 * directory without touching its contents. ReadFileId takes the volume serial and file index, and
 * IsSameFile compares these to tell whether two paths reach one file. ParentDirectory, LastName
 * and FullPath split a path or complete it.
 */
#include "system/windows/windows_files.hpp"

#include "system/windows/windows_errors.hpp"

namespace rozuduzod::system::windows {
namespace {

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

}  // namespace

bool ReadFileId(HANDLE file, FileId& id) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) {
        // On failure, id is left as it was.
        return false;
    }
    id = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

// Asks only for attributes and shares read, write and delete, so it does not refuse another
// program's open of the file.
Handle OpenToInspect(const std::wstring& path) {
    // Backup semantics open directories too, which are then told apart by their attributes.
    return Handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::wstring ParentDirectory(const std::wstring& path) {
    const size_t separator = LastSeparator(path);
    if (separator == std::wstring::npos) {
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    }
    if (separator == 0 || (separator == 2 && path[1] == L':')) {
        return path.substr(0, separator + 1);
    }
    return path.substr(0, separator);
}

std::wstring LastName(const std::wstring& path) {
    size_t start = LastSeparator(path);
    if (start == std::wstring::npos && path.size() >= 2 && path[1] == L':') {
        // In C:f the name starts after the colon.
        start = 1;
    }
    return start == std::wstring::npos ? path : path.substr(start + 1);
}

std::wstring FullPath(const std::wstring& path, const std::string& path_for_errors) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            ThrowLastError(path_for_errors);
        }
        // GetFullPathNameW returns the length without its null when the result fits, and otherwise
        // the room it needs: a 300-character result returns 301 with a 260-unit buffer, then 300
        // with a 301-unit buffer.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);  // the room it needs, its closing null included
    }
}

}  // namespace rozuduzod::system::windows
