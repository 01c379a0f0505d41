#pragma once
// The crossing between the program's UTF-8 and Windows' UTF-16.
//
// Windows' file names are sequences of 16-bit units that need not be well-formed UTF-16 (a lone
// surrogate is a valid name). The program carries them in UTF-8 extended to lone surrogates
// (each encoded as the three bytes UTF-8 would give it), so that every name the user gives
// reaches the file system as the same units; a name that is well-formed UTF-16 is plain UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace rozuduzod::system::windows {

// UTF-8 of `wide`, a lone surrogate as its own three bytes.
std::string NarrowFromWide(std::wstring_view wide);

// UTF-16 of `narrow`, a lone surrogate's three bytes as that surrogate; nothing for bytes that
// are neither UTF-8 nor a surrogate's three bytes.
std::optional<std::wstring> WideFromNarrow(std::string_view narrow);

// UTF-16 of a path given in UTF-8; a path that is no such text is thrown as ERROR_INVALID_NAME,
// which is the system's own word for a name it cannot take.
std::wstring WidePath(const std::string& path);

}  // namespace rozuduzod::system::windows
