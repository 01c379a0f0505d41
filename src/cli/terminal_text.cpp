#include "terminal_text.hpp"

#include <algorithm>

#include "shift_jis.hpp"

namespace rozuduzod::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendVisible(std::string& out, char byte) {
    switch (byte) {
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
        out += "\\x";
        out += kHexDigits[code >> 4];
        out += kHexDigits[code & 0x0F];
        return;
    }
    out += byte;
}

}  // namespace

bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return byte >= 0x20 && byte < 0x7F && byte != '\\'; });
}

std::string TerminalText(std::string_view shift_jis) {
    if (IsPlainText(shift_jis)) {
        return std::string(shift_jis);
    }
    // Bytes of a multi-byte UTF-8 sequence are all 0x80 or above, so looking at single bytes
    // finds every control character.
    std::string out;
    for (char byte : ShiftJisToUtf8(shift_jis)) {
        AppendVisible(out, byte);
    }
    return out;
}

}  // namespace rozuduzod::cli
