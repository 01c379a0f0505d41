// The user's locale from Windows' own settings (the user's default locale, as set in the
// system's region settings); Windows always has one, so nothing is ever unavailable here.

#include <windows.h>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"

namespace rozuduzod::system {
namespace {

// Windows numbers the abbreviated day names from Monday (1) to Sunday (7); the program's days
// start on Sunday.
constexpr std::array<LCTYPE, 7> kAbbreviatedDayItems = {
    LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
    LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5, LOCALE_SABBREVDAYNAME6};

// The user's value of `item` in UTF-8; empty when the locale does not give it.
std::string LocaleText(LCTYPE item) {
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, nullptr, 0);
    if (length <= 1) {
        return {};
    }
    std::wstring text(static_cast<size_t>(length), L'\0');
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text.data(), length) != length) {
        return {};
    }
    text.resize(static_cast<size_t>(length) - 1);  // without its closing null
    return windows::NarrowFromWide(text);
}

}  // namespace

UserLocaleTexts ReadUserLocale() {
    UserLocaleTexts texts;
    texts.decimal_separator = LocaleText(LOCALE_SDECIMAL);
    for (size_t day = 0; day < kAbbreviatedDayItems.size(); ++day) {
        texts.abbreviated_day_names[day] = LocaleText(kAbbreviatedDayItems[day]);
    }
    return texts;
}

}  // namespace rozuduzod::system
