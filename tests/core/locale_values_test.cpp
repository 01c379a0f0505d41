/*
 * These tests check what LocaleValues::FromUserLocale takes from the locale named in LC_ALL: the
 * decimal separator, the seven abbreviated day names, and unavailable_locale, which names a locale
 * that could not be loaded. ValuesUnder sets LC_ALL only for the call, then restores both the
 * variable and the process locale so that tests do not affect one another. Locales that cannot be
 * loaded fall back to a point and English day names. The Japanese test skips itself when the
 * machine lacks those locales.
 */
#include "core/locale_values.hpp"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <array>
#include <clocale>
#include <optional>
#include <string>

#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

// Starts with Sunday, the order expected from both the plain locales and the fallbacks.
const std::array<std::string, 7> kEnglishDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The programs read the user's locale once at start-up, from the environment; so does this test,
// with LC_ALL set, and it puts the environment and the process locale back afterwards.
LocaleValues ValuesUnder(const char* locale_name) {
    // setenv may invalidate the pointer that getenv returned, so the text is copied before LC_ALL
    // changes. nullopt records that LC_ALL was unset, so it is unset again rather than set to an
    // empty value.
    const char* const before = getenv("LC_ALL");
    const std::optional<std::string> previous_setting =
        before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    // setlocale with nullptr only queries the locale. Its result is copied because a later
    // setlocale call may overwrite the returned buffer.
    const std::string previous_locale = std::setlocale(LC_ALL, nullptr);
    setenv("LC_ALL", locale_name, 1);
    const LocaleValues values = LocaleValues::FromUserLocale();
    if (previous_setting) {
        setenv("LC_ALL", previous_setting->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    // Puts the process locale back whether or not FromUserLocale changed it.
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

// The plain locales can always be loaded, so none of them is reported as unavailable.
TEST(LocaleValuesTest, PlainLocalesAreNoneUnavailable) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        EXPECT_EQ(ValuesUnder(name).unavailable_locale, std::nullopt) << name;
    }
}

// An unknown name is reported back exactly as given, and the values fall back to a point and
// English days.
TEST(LocaleValuesTest, LocaleThatCannotBeLoadedIsNamedAndGivesTheFallbacks) {
    const LocaleValues values = ValuesUnder("xx_XX.UTF-8");
    EXPECT_EQ(values.unavailable_locale, "xx_XX.UTF-8");
    EXPECT_EQ(values.decimal_separator, '.');
    EXPECT_EQ(values.abbreviated_day_names, kEnglishDays);
}

// The day names come in the locale's own character set and are converted from it.
TEST(LocaleValuesTest, JapaneseDayNamesInEveryCharacterSet) {
    for (const char* name : {"ja_JP.UTF-8", "ja_JP.EUC-JP"}) {
        // newlocale checks that the locale exists without touching the process locale. The handle
        // is freed at once and only the test's outcome depends on it.
        const locale_t generated = newlocale(LC_ALL_MASK, name, nullptr);
        if (generated == nullptr) {
            GTEST_SKIP() << name
                         << " is not generated on this machine (scripts/setup generates it)";
        }
        freelocale(generated);
        const LocaleValues values = ValuesUnder(name);
        EXPECT_EQ(values.unavailable_locale, std::nullopt) << name;
        // UTF-8 and EUC-JP must give the same Shift-JIS day names.
        EXPECT_EQ(values.abbreviated_day_names,
                  (std::array<std::string, 7>{Sjis("日"), Sjis("月"), Sjis("火"), Sjis("水"),
                                              Sjis("木"), Sjis("金"), Sjis("土")}))
            << name;
    }
}

}  // namespace
}  // namespace rozuduzod
