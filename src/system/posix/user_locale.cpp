// The user's locale from the C library, as the environment (LC_ALL, LC_TIME, LC_NUMERIC, LANG)
// sets it; C and POSIX give "." and no day names of their own (the fallbacks apply).

#include <langinfo.h>

#include <clocale>

#include "system/posix/code_page.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// glibc numbers the abbreviated day names from Sunday, as the weekday index does.
constexpr std::array<nl_item, 7> kAbbreviatedDayItems = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4,
                                                         ABDAY_5, ABDAY_6, ABDAY_7};

}  // namespace

UserLocaleTexts ReadUserLocale() {
    std::setlocale(LC_ALL, "");
    UserLocaleTexts texts;
    const posix::ToUtf8 from_locale(nl_langinfo(CODESET));
    texts.decimal_separator = from_locale.Convert(nl_langinfo(RADIXCHAR)).value_or(std::string());
    for (size_t day = 0; day < kAbbreviatedDayItems.size(); ++day) {
        texts.abbreviated_day_names[day] =
            posix::DayNameInUtf8(nl_langinfo(kAbbreviatedDayItems[day]), from_locale)
                .value_or(std::string());
    }
    return texts;
}

}  // namespace rozuduzod::system
