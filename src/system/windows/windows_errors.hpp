#pragma once
// Windows' own error codes (GetLastError) as std::error_code, with the portable conditions
// (std::errc) the program tells its users, as errno's codes have them.

#include <windows.h>

#include <string>
#include <system_error>

namespace rozuduzod::system::windows {

// The category of GetLastError's codes: value() is Windows' own number, and
// default_error_condition() the std::errc it stands for where there is one.
const std::error_category& WindowsCategory();

// Raises Windows' error `code` met on `what` (a path, or the name of a stream).
[[noreturn]] void ThrowWindowsError(DWORD code, const std::string& what);

// Raises the calling thread's last error, met on `what`.
[[noreturn]] void ThrowLastError(const std::string& what);

}  // namespace rozuduzod::system::windows
