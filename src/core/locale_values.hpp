#pragma once
// The user's locale values the conversions use, read once at start-up.

#include <array>
#include <optional>
#include <string>

namespace rozuduzod {

struct LocaleValues {
    // One byte; "." when the locale gives none or more than one byte.
    char decimal_separator = '.';
    // Shift-JIS abbreviated weekday names, index 0 = Sunday ... 6 = Saturday.
    std::array<std::string, 7> abbreviated_day_names = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};

    // A locale the user's settings name that could not be loaded (not on this machine, or
    // memory too short): its values are the fallbacks, which the user is to be told.
    std::optional<std::string> unavailable_locale;

    // Reads the values of the locale the environment names; an entry the locale does not give,
    // or that has no Shift-JIS form, keeps its fallback.
    static LocaleValues FromUserLocale();
};

// What the user is told of a locale that could not be loaded, without its name (which the
// program shows beside it), in Shift-JIS with the full stop rule applied.
std::string UnavailableLocaleMessage();

}  // namespace rozuduzod
