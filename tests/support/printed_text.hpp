#pragma once
// Texts of test cases as GoogleTest prints them in its list of tests and in failure messages: on
// one line and in characters a reader can tell apart, whatever bytes a case holds.

#include <string>
#include <string_view>

#include "core/text/shift_jis.hpp"

namespace rozuduzod::testing {

namespace printed_text_detail {

// `text` in double quotes: quote, backslash, TAB, LF and CR escaped as in C, every other control
// byte \xNN, and bytes from 0x80 up as they are (`keep_upper`) or \xNN.
inline std::string Quoted(std::string_view text, bool keep_upper) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += byte;
        } else if (byte == '\t') {
            quoted += "\\t";
        } else if (byte == '\n') {
            quoted += "\\n";
        } else if (byte == '\r') {
            quoted += "\\r";
        } else if ((code >= 0x20 && code < 0x7F) || (code >= 0x80 && keep_upper)) {
            quoted += byte;
        } else {
            quoted += "\\x";
            quoted += kHexDigits[code >> 4];
            quoted += kHexDigits[code & 0x0F];
        }
    }
    return quoted + '"';
}

}  // namespace printed_text_detail

// Bytes as a C string literal, every byte outside printable ASCII as \xNN: "1\x82 x".
inline std::string Literal(std::string_view bytes) {
    return printed_text_detail::Quoted(bytes, false);
}

// Shift-JIS text as its characters, "ﾌｧｲﾙが見つかりません", when it is whole Shift-JIS; bytes that
// are not (a lone lead byte, a bad second byte) make it a literal of its bytes as `Literal` gives.
inline std::string ShiftJisLiteral(std::string_view shift_jis) {
    const std::string utf8 = ShiftJisToUtf8(shift_jis);
    if (Utf8ToShiftJis(utf8) != shift_jis) {
        return Literal(shift_jis);
    }
    return printed_text_detail::Quoted(utf8, true);
}

}  // namespace rozuduzod::testing
