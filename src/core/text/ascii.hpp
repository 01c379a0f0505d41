#pragma once
// ASCII is the same bytes in code page 932 and in UTF-8, so a text of it crosses between them
// unchanged; most cells of a log are ASCII.

#include <algorithm>
#include <string_view>

namespace rozuduzod {

inline bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

}  // namespace rozuduzod
