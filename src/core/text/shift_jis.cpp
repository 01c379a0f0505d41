#include "core/text/shift_jis.hpp"

#include <stdexcept>

#include "core/text/ascii.hpp"

namespace rozuduzod {

// ASCII is the same bytes in code page 932 and UTF-8, and most cells of a log are ASCII: they
// cross without the platform's conversion.
std::string ShiftJisToUtf8(std::string_view shift_jis) {
    if (IsAscii(shift_jis)) {
        return std::string(shift_jis);
    }
    return system::ShiftJisToUtf8(shift_jis);
}

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    return system::Utf8ToShiftJis(utf8);
}

std::string Sjis(std::string_view utf8) {
    std::optional<std::string> shift_jis = Utf8ToShiftJis(utf8);
    if (!shift_jis) {
        throw std::logic_error("a program text has no Shift-JIS form");
    }
    return std::move(*shift_jis);
}

}  // namespace rozuduzod
