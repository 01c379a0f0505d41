#include "core/locale_values.hpp"

#include "core/errors/errors.hpp"
#include "core/text/shift_jis.hpp"
#include "system/system.hpp"

namespace rozuduzod {

LocaleValues LocaleValues::FromUserLocale() {
    const system::UserLocaleTexts texts = system::ReadUserLocale();
    LocaleValues values;
    values.unavailable_locale = texts.unavailable;
    // The number texts take a separator of one byte; anything else would be no number text of
    // the logs.
    const std::string separator = Utf8ToShiftJis(texts.decimal_separator).value_or("");
    if (separator.size() == 1) {
        values.decimal_separator = separator.front();
    }
    for (size_t day = 0; day < values.abbreviated_day_names.size(); ++day) {
        const std::string name = Utf8ToShiftJis(texts.abbreviated_day_names[day]).value_or("");
        if (!name.empty()) {
            values.abbreviated_day_names[day] = name;
        }
    }
    return values;
}

std::string UnavailableLocaleMessage() {
    return DisplayText(
        Sjis("ﾛｹｰﾙを読み込めません。その曜日名と小数点の代わりに Sun..Sat と '.' を使います"));
}

}  // namespace rozuduzod
