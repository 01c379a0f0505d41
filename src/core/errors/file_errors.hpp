#pragma once
// File error codes and their messages, and the one boundary where the system's errors become
// them. A failed open, read, write or close of a file is reported with a code in the numbering
// the messages were written for.

#include <string>
#include <system_error>

#include "core/errors/errors.hpp"

namespace rozuduzod {

// File error codes with a message of their own.
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumericInput = 106;
}  // namespace io_code

// The message shown for a file error code: the fixed texts above, else "I/O ｴﾗｰ (code)".
std::string InOutMessage(int code);

// The file error code for the system's error `error` met on `path`.
int InOutCodeOf(const std::error_code& error, const std::string& path);

// The program's error for the system's error `error` met on the file `path`: EInOutError naming
// the file, or std::bad_alloc where the system ran out of memory.
[[noreturn]] void ThrowFileError(const std::system_error& error, const std::string& path);

// Runs `action`, which works on the file `path`; a system error it meets is the program's error
// of that file.
template <typename Action>
decltype(auto) OnFile(const std::string& path, Action&& action) {
    try {
        return std::forward<Action>(action)();
    } catch (const std::system_error& error) {
        ThrowFileError(error, path);
    }
}

}  // namespace rozuduzod
