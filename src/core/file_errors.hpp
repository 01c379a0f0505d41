#pragma once
// File error codes and their messages. A failed open, read, write or close of a file is reported
// with a code in the numbering the messages were written for; operating system errors are
// translated into it here.

#include <string>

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

// The file error code for an operating system error `error_number` met on `path`.
int InOutCodeFromErrno(int error_number, const std::string& path);

}  // namespace rozuduzod
