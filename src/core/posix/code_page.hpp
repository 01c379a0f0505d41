#pragma once
// Conversions between character sets with the C library's iconv: code page 932 and UTF-8 for the
// rest of the program, and a locale's own character set to code page 932 for its day names.

#include <optional>
#include <string>
#include <string_view>

namespace rozuduzod::platform::posix {

// Converts texts from one character set (an iconv name, such as the locale's CODESET gives) to
// Shift-JIS; opened once for many texts.
class ToShiftJis {
  public:
    explicit ToShiftJis(const char* charset);
    ~ToShiftJis();
    ToShiftJis(const ToShiftJis&) = delete;
    ToShiftJis& operator=(const ToShiftJis&) = delete;

    // The text in Shift-JIS, or nothing when the character set is unknown or a character has no
    // Shift-JIS form (or is malformed).
    std::optional<std::string> Convert(std::string_view text) const;

  private:
    void* handle_;
};

// An abbreviated day name of the locale, written in its `charset`, in Shift-JIS; nothing when
// the name is empty or has no Shift-JIS form.
std::optional<std::string> DayNameInShiftJis(std::string_view name, const ToShiftJis& conversion);

}  // namespace rozuduzod::platform::posix
