#include "locale_values.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <clocale>
#include <optional>
#include <string>

namespace rozuduzod {
namespace {

const std::array<std::string, 7> kEnglishDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The programs read the user's locale once at start-up, from the environment; so does this test,
// with LC_ALL set, and it puts the environment and the process locale back afterwards.
LocaleValues ValuesUnder(const char* locale_name) {
    const char* const before = getenv("LC_ALL");
    const std::optional<std::string> previous_setting =
        before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    const std::string previous_locale = std::setlocale(LC_ALL, nullptr);
    setenv("LC_ALL", locale_name, 1);
    const LocaleValues values = LocaleValues::FromUserLocale();
    if (previous_setting) {
        setenv("LC_ALL", previous_setting->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    std::setlocale(LC_ALL, previous_locale.c_str());
    return values;
}

TEST(LocaleValuesTest, PlainLocalesGiveAPointAndEnglishDays) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        const LocaleValues values = ValuesUnder(name);
        EXPECT_EQ(values.decimal_separator, '.') << name;
        EXPECT_EQ(values.abbreviated_day_names, kEnglishDays) << name;
    }
}

}  // namespace
}  // namespace rozuduzod
