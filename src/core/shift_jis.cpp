/*
 * Shift-JIS of the program's own UTF-8 texts; a text with no such form throws std::logic_error.
 */
#include "shift_jis.hpp"

#include <stdexcept>

namespace rozuduzod {

std::string Sjis(std::string_view utf8) {
    std::optional<std::string> shift_jis = Utf8ToShiftJis(utf8);
    if (!shift_jis) {
        throw std::logic_error("a program text has no Shift-JIS form");
    }
    return std::move(*shift_jis);
}

}  // namespace rozuduzod
