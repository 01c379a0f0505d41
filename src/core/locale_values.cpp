#include "locale_values.hpp"

#include "platform.hpp"

namespace rozuduzod {

LocaleValues LocaleValues::FromUserLocale() {
    const platform::UserLocaleTexts texts = platform::ReadUserLocale();
    LocaleValues values;
    // The number texts take a separator of one byte; anything else would be no number text of
    // the logs.
    if (texts.decimal_separator.size() == 1) {
        values.decimal_separator = texts.decimal_separator.front();
    }
    for (size_t day = 0; day < values.abbreviated_day_names.size(); ++day) {
        if (!texts.abbreviated_day_names[day].empty()) {
            values.abbreviated_day_names[day] = texts.abbreviated_day_names[day];
        }
    }
    return values;
}

}  // namespace rozuduzod
