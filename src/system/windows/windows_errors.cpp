/*
 * Puts GetLastError's codes into std::error_code under a category of their own, and throws them as
 * std::system_error along with the path or stream they were met on. The category's message gives
 * only the number. Its default_error_condition maps the common codes to std::errc, so a caught
 * error can be tested against std::errc whichever Windows code caused it.
 */
#include "system/windows/windows_errors.hpp"

#include <optional>

namespace rozuduzod::system::windows {
namespace {

// The codes whose cause the program tells in words; every other code shows as its number.
std::optional<std::errc> ConditionOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            // Several Windows codes for an absent file, folder, drive or share all compare equal
            // to this one condition.
            return std::errc::no_such_file_or_directory;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY:
            return std::errc::not_a_directory;
        case ERROR_FILENAME_EXCED_RANGE:
            return std::errc::filename_too_long;
        case ERROR_TOO_MANY_OPEN_FILES:
            return std::errc::too_many_files_open;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANNOT_MAKE:
        case ERROR_PRIVILEGE_NOT_HELD:
            return std::errc::permission_denied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
        case ERROR_USER_MAPPED_FILE:
        case ERROR_DELETE_PENDING:
            return std::errc::device_or_resource_busy;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT:
            return std::errc::not_enough_memory;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            // These are the same three codes that WriteStandardOutput takes as a reader that has
            // gone.
            return std::errc::broken_pipe;
        case ERROR_NOT_SAME_DEVICE:
            return std::errc::cross_device_link;
        case ERROR_FILE_TOO_LARGE:
            return std::errc::file_too_large;
        default:
            return std::nullopt;
    }
}

class WindowsErrorCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        // The int is cast back to DWORD, so a code above INT_MAX prints as its own number:
        // 3000000000, stored as -1294967296, still prints as 3000000000.
        return "Windows error " + std::to_string(static_cast<DWORD>(code));
    }

    std::error_condition default_error_condition(int code) const noexcept override {
        const std::optional<std::errc> condition = ConditionOf(static_cast<DWORD>(code));
        // An unmapped code stays in this category, so it compares equal only to the same Windows
        // code.
        return condition ? std::make_error_condition(*condition)
                         : std::error_condition(code, *this);
    }
};

}  // namespace

const std::error_category& WindowsCategory() {
    // There is one instance for the whole program, because error_category objects compare by
    // address; the function-local static is built on first use.
    static const WindowsErrorCategory category;
    return category;
}

void ThrowWindowsError(DWORD code, const std::string& what) {
    throw std::system_error(static_cast<int>(code), WindowsCategory(), what);
}

// Must run right after the failing call, before anything else can change the thread's last error.
void ThrowLastError(const std::string& what) { ThrowWindowsError(GetLastError(), what); }

}  // namespace rozuduzod::system::windows
