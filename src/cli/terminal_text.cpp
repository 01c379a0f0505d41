#include "cli/terminal_text.hpp"

#include <algorithm>

#include "core/text/shift_jis.hpp"

namespace rozuduzod::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char code) {
    out += "\\x";
    out += kHexDigits[code >> 4];
    out += kHexDigits[code & 0x0F];
}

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
        AppendHex(out, code);
        return;
    }
    out += byte;
}

// The length of the well-formed UTF-8 sequence at the start of `text` (shortest form, no
// surrogate, at most U+10FFFF), or 0 when it starts with no such sequence.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        second_low = lead == 0xE0 ? 0xA0 : 0x80;
        second_high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        second_low = lead == 0xF0 ? 0x90 : 0x80;
        second_high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < second_low || byte(1) > second_high) {
        return 0;
    }
    for (size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// U+0080 to U+009F, the C1 control characters, are C2 80 to C2 9F in UTF-8.
bool IsC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

// Windows separates a path's folders by backslashes, which a name there shows as they are;
// elsewhere a backslash is escaped as in a cell, so that every escape reads one way only.
#ifdef _WIN32
constexpr bool kBackslashSeparatesFolders = true;
#else
constexpr bool kBackslashSeparatesFolders = false;
#endif

std::string NameText(std::string_view name) {
    if (IsPlainText(name)) {
        return std::string(name);
    }
    std::string out;
    while (!name.empty()) {
        // A byte that starts no valid sequence stands for itself, and the next byte starts anew.
        const size_t length = std::max<size_t>(Utf8SequenceLength(name), 1);
        const std::string_view sequence = name.substr(0, length);
        if (kBackslashSeparatesFolders && sequence.front() == '\\') {
            out += sequence.front();
        } else if (length == 1 && static_cast<unsigned char>(sequence.front()) < 0x80) {
            AppendVisible(out, sequence.front());
        } else if (length == 1 || IsC1Control(sequence)) {
            for (const char byte : sequence) {
                AppendHex(out, static_cast<unsigned char>(byte));
            }
        } else {
            out += sequence;
        }
        name.remove_prefix(length);
    }
    return out;
}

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
