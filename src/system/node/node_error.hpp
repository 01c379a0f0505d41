#pragma once
// Node's errors as std::error_code: the value is the host system's own number of the error
// (os.constants.errno), which a message that shows a number shows, as the desktop shows errno;
// the condition is the portable one of its name (ENOENT, EACCES, ...), in this C library's
// numbers, which the program's own handling of errors compares with.

#include <system_error>

namespace rozuduzod::system::node {

const std::error_category& NodeErrorCategory();

inline std::error_code NodeError(int number) { return {number, NodeErrorCategory()}; }

// True when Node's error `number` (0 for none) is the portable `condition`.
inline bool Means(int number, std::errc condition) {
    return number != 0 && NodeError(number).default_error_condition() == condition;
}

}  // namespace rozuduzod::system::node
