#pragma once
// The program's texts are Shift-JIS (code page 932) from file to file; they cross to Unicode
// only at the screen, the page and the terminal, through the platform's conversion.

#include <optional>
#include <string>
#include <string_view>

#include "system/system.hpp"

namespace rozuduzod {

// True for a byte that begins a double-byte character in code page 932.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// UTF-8 of Shift-JIS bytes; each byte that is not valid Shift-JIS becomes U+FFFD. Like every
// conversion here, std::bad_alloc when memory is short for it.
std::string ShiftJisToUtf8(std::string_view shift_jis);

// Shift-JIS of UTF-8 text, or nothing when a character has no Shift-JIS form (or the UTF-8 is
// malformed).
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

// Shift-JIS of one of the program's own texts, which are written in UTF-8 in the source and all
// have a Shift-JIS form.
std::string Sjis(std::string_view utf8);

}  // namespace rozuduzod
