#pragma once
// Conversions between character sets with the C library's iconv: code page 932 and UTF-8 for the
// rest of the program, and a locale's own character set to UTF-8 for its texts.

#include <optional>
#include <string>
#include <string_view>

namespace rozuduzod::system::posix {

// Converts texts from one character set (an iconv name, such as the locale's CODESET gives) to
// UTF-8; opened once for many texts.
class ToUtf8 {
  public:
    explicit ToUtf8(const char* charset);
    ~ToUtf8();
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    // The text in UTF-8, or nothing when the character set is unknown or the text is malformed.
    std::optional<std::string> Convert(std::string_view text) const;

  private:
    void* handle_;
};

// An abbreviated day name of the locale, written in its `charset`, in UTF-8; nothing when the
// name is empty or malformed.
std::optional<std::string> DayNameInUtf8(std::string_view name, const ToUtf8& conversion);

}  // namespace rozuduzod::system::posix
