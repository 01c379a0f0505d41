#include "locale_values.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace rozuduzod {
namespace {

// The programs read the user's locale once at start-up; so does this test, and it puts the
// process locale back afterwards.
TEST(LocaleValuesTest, UserLocaleGivesOneByteSeparatorAndSevenNames) {
    const std::string previous_locale = std::setlocale(LC_ALL, nullptr);
    const LocaleValues values = LocaleValues::FromUserLocale();
    std::setlocale(LC_ALL, previous_locale.c_str());

    EXPECT_NE(values.decimal_separator, '\0');
    for (const std::string& name : values.abbreviated_day_names) {
        EXPECT_FALSE(name.empty());
    }
}

}  // namespace
}  // namespace rozuduzod
