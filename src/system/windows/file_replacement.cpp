// Replacing a file whole with Windows' own means: the new content goes to a temporary file in the
// destination's directory, which the system deletes by itself when it is closed (also when the
// program is ended by force), until it takes the destination's place by a rename of its handle
// within that directory, once it is complete and on the disk.
//
// While a save runs, the destination's directory is held open so that no program can rename or
// delete it, and an existing destination is held so that other programs may read it but neither
// write, rename nor delete it; so the name checked at the start still names the same file at the
// end, which is checked once more (the same volume and file number) just before it is replaced.

#include <aclapi.h>
#include <windows.h>

#include <optional>
#include <vector>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "system/windows/windows_errors.hpp"
#include "system/windows/windows_files.hpp"

namespace rozuduzod::system {
namespace {

using windows::FileId;
using windows::Handle;
using windows::ThrowLastError;
using windows::ThrowWindowsError;

// The temporary file's name repeats the start of the destination's name, so that a file left
// after a power cut shows what it belonged to, and stays within the length a name may have.
constexpr size_t kNameInTemporary = 64;
constexpr int kTemporaryNameTries = 100;

// The attributes a replaced file keeps; read-only files are refused, and the others describe the
// content (compressed, encrypted, sparse) or the kind of file.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A directory always opened by its path with its last backslash: "C:" alone is a drive's
// current directory, or the volume itself once prefixed with "\\?\".
std::wstring DirectoryToOpen(std::wstring directory) {
    if (!directory.empty() && directory.back() == L':') {
        directory += L'\\';
    }
    return directory;
}

// The path Windows gives the open file, every link on the way resolved; nothing when Windows
// cannot tell it (the file is then replaced under the name it was opened by).
std::optional<std::wstring> ResolvedPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// A name for the temporary file that no other save picks at the same moment.
std::wstring TemporaryName(const std::wstring& destination_name, int attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const unsigned long long mixed =
        static_cast<unsigned long long>(counter.QuadPart) * 2654435761ULL ^
        (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
        static_cast<unsigned long long>(attempt);
    wchar_t suffix[17];
    swprintf(suffix, 17, L"%06llx", mixed & 0xFFFFFFULL);
    return L"." + destination_name.substr(0, kNameInTemporary) + L"." + suffix;
}

bool SetDeleteOnClose(HANDLE file, bool delete_on_close) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = delete_on_close ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// The system's own (NT) name of a full path, which a rename by handle takes: "\\?\C:\dir" and
// "C:\dir" become "\??\C:\dir", a share's "\\server\share" becomes "\??\UNC\server\share".
std::wstring SystemName(const std::wstring& full_path) {
    constexpr std::wstring_view kLocalPrefix = L"\\\\?\\";
    constexpr std::wstring_view kSharePrefix = L"\\\\";
    std::wstring_view path = full_path;
    if (path.starts_with(kLocalPrefix)) {
        path.remove_prefix(kLocalPrefix.size());
    } else if (path.starts_with(kSharePrefix)) {
        path.remove_prefix(kSharePrefix.size());
        return L"\\??\\UNC\\" + std::wstring(path);
    }
    return L"\\??\\" + std::wstring(path);
}

// Renames the open file to the full path `destination`; the directory it lands in is held, so
// the name leads where it led at the start.
bool RenameTo(HANDLE file, const std::wstring& destination, bool replace) {
    const std::wstring name = SystemName(destination);
    const size_t name_bytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    name.copy(rename->FileName, name.size());
    return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// The access control list of `from` given to `to`, inherited entries and their protection as
// they were. Owner and group are given where this user may give them (an administrator may).
bool CopySecurity(HANDLE from, HANDLE to) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                        nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION protection = (control & SE_DACL_PROTECTED) != 0
                                                ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION;
    const bool copied = SetSecurityInfo(to, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection,
                                        nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);

    PSID owner = nullptr;
    PSID group = nullptr;
    if (GetSecurityInfo(from, SE_FILE_OBJECT,
                        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, &owner, &group,
                        nullptr, nullptr, &descriptor) == ERROR_SUCCESS) {
        SetSecurityInfo(to, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION,
                        owner, group, nullptr, nullptr);
        LocalFree(descriptor);
    }
    return copied;
}

}  // namespace

struct FileReplacement::State {
    explicit State(std::string destination) : path(std::move(destination)) {}

    std::string path;  // as the user gave it, for the messages
    // An existing destination, held against writers, and which file it is.
    Handle existing;
    FileId existing_id;
    std::wstring target_name;  // the destination's name within `directory`
    Handle directory;
    std::wstring directory_path;
    Handle temporary;

    void HoldExisting(const std::wstring& wide);
    void HoldDirectory(const std::wstring& destination);
    void CreateTemporary();
    void KeepAttributesAndSecurity();
    void CheckStillNamed() const;
    // A file's path in the destination's directory.
    std::wstring InDirectory(const std::wstring& name) const {
        return directory_path + (directory_path.back() == L'\\' ? L"" : L"\\") + name;
    }
    std::wstring TargetPath() const { return InDirectory(target_name); }
    [[noreturn]] void Fail(DWORD error) const { ThrowWindowsError(error, path); }
    [[noreturn]] void FailWithLastError() const { Fail(GetLastError()); }
};

// Only a file on a disk that this user may write is replaced: opening it for writing asks exactly
// that (a read-only file is refused even to an administrator), and is refused while another
// program has it open without sharing it with writers, as while it is read. A file that is not
// on a disk (NUL, CON, a pipe) is refused.
void FileReplacement::State::HoldExisting(const std::wstring& wide) {
    existing = Handle(CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!existing.IsOpen()) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            FailWithLastError();
        }
        return;
    }
    if (GetFileType(existing.Get()) != FILE_TYPE_DISK) {
        Fail(ERROR_ACCESS_DENIED);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(existing.Get(), &information)) {
        FailWithLastError();
    }
    // Said again for the systems that let an administrator open a read-only file for writing
    // (Wine run by the superuser).
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Fail(ERROR_ACCESS_DENIED);
    }
    existing_id = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
                   information.nFileIndexLow};
}

// The directory is opened without sharing deletion, so that no program renames or deletes it, or
// any directory above it, until the save has ended.
void FileReplacement::State::HoldDirectory(const std::wstring& destination) {
    target_name = windows::LastName(destination);
    const std::wstring name = DirectoryToOpen(windows::ParentDirectory(destination));
    directory = Handle(CreateFileW(name.c_str(), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!directory.IsOpen()) {
        FailWithLastError();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(directory.Get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Fail(ERROR_PATH_NOT_FOUND);
    }
    directory_path = name;
}

void FileReplacement::State::CreateTemporary() {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::wstring name = InDirectory(TemporaryName(target_name, attempt));
        temporary = Handle(CreateFileW(
            name.c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, 0,
            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (temporary.IsOpen()) {
            if (!SetDeleteOnClose(temporary.Get(), true)) {
                const DWORD error = GetLastError();
                temporary.Close();
                DeleteFileW(name.c_str());
                Fail(error);
            }
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            FailWithLastError();
        }
    }
    Fail(ERROR_FILE_EXISTS);
}

void FileReplacement::State::KeepAttributesAndSecurity() {
    if (!existing.IsOpen()) {
        return;
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(existing.Get(), FileBasicInfo, &basic, sizeof basic)) {
        FailWithLastError();
    }
    FILE_BASIC_INFO kept{};
    kept.CreationTime = basic.CreationTime;
    kept.FileAttributes = basic.FileAttributes & kKeptAttributes;
    if (kept.FileAttributes == 0) {
        kept.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (!SetFileInformationByHandle(temporary.Get(), FileBasicInfo, &kept, sizeof kept) ||
        !CopySecurity(existing.Get(), temporary.Get())) {
        FailWithLastError();
    }
}

// The name must still lead to the file held since the start, or still to nothing for a new file;
// anything else is another program's doing, told as a file in use.
void FileReplacement::State::CheckStillNamed() const {
    const Handle now = windows::OpenToInspect(TargetPath());
    if (!existing.IsOpen()) {
        if (now.IsOpen() || GetLastError() != ERROR_FILE_NOT_FOUND) {
            Fail(ERROR_SHARING_VIOLATION);
        }
        return;
    }
    FileId now_id;
    if (!now.IsOpen() || !windows::ReadFileId(now.Get(), now_id) || now_id != existing_id) {
        Fail(ERROR_SHARING_VIOLATION);
    }
}

FileReplacement::FileReplacement(const std::string& destination)
    : state_(std::make_unique<State>(destination)) {
    State& state = *state_;
    const std::wstring wide = windows::WidePath(destination);
    state.HoldExisting(wide);
    std::optional<std::wstring> resolved;
    if (state.existing.IsOpen()) {
        resolved = ResolvedPath(state.existing.Get());
    }
    state.HoldDirectory(resolved ? *resolved : windows::FullPath(wide, destination));
    state.CreateTemporary();
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (!WriteFile(state_->temporary.Get(), bytes.data(), chunk, &written, nullptr)) {
            state_->FailWithLastError();
        }
        bytes.remove_prefix(written);
    }
}

void FileReplacement::Commit() {
    State& state = *state_;
    state.KeepAttributesAndSecurity();
    if (!FlushFileBuffers(state.temporary.Get())) {
        state.FailWithLastError();
    }
    state.CheckStillNamed();
    // The hold would keep the rename from replacing the file.
    const bool replacing = state.existing.IsOpen();
    state.existing.Close();
    if (!SetDeleteOnClose(state.temporary.Get(), false)) {
        state.FailWithLastError();
    }
    if (!RenameTo(state.temporary.Get(), state.TargetPath(), replacing)) {
        DWORD error = GetLastError();
        SetDeleteOnClose(state.temporary.Get(), true);
        // A new file that another program has made meanwhile is kept.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            error = ERROR_SHARING_VIOLATION;
        }
        state.Fail(error);
    }
    // NTFS journals the rename itself: there is nothing to make durable in the directory.
    state.temporary.Close();
}

}  // namespace rozuduzod::system
