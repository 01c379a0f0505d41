#pragma once
// The files the program reads, through the system, with the system's errors as the program's
// errors of the file named.

#include <string>

namespace rozuduzod {

// The bytes of the file at `path`, read as one consistent snapshot; EInOutError naming `path`
// when it cannot be opened or read, or changed while it was read.
std::string ReadWholeFile(const std::string& path);

// True when `path` names a regular file (a link to one included); false when nothing is there or
// something else is; EInOutError when the system cannot tell.
bool IsRegularFile(const std::string& path);

// True when both paths name one existing file, whatever names or links lead to it.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace rozuduzod
