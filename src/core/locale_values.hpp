#pragma once
// The user's locale values the conversions use, read once at start-up.

#include <array>
#include <string>

namespace rozuduzod {

struct LocaleValues {
    // One byte; "." when the locale gives none or more than one byte.
    char decimal_separator = '.';
    // Shift-JIS abbreviated weekday names, index 0 = Sunday ... 6 = Saturday.
    std::array<std::string, 7> abbreviated_day_names = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};

    // Sets the process locale from the environment and reads its values; an entry the locale
    // does not give, or that has no Shift-JIS form, keeps its fallback.
    static LocaleValues FromUserLocale();
};

}  // namespace rozuduzod
