#include "core/dates.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/locale_values.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

TEST(SplitDateTextTest, TakesTheTextApartIntoWords) {
    struct Case {
        std::string text;
        DateWords expected;
    };
    const std::vector<Case> cases = {
        {"1998/05/17", {1998, 5, 17}},
        {"  1998/5/7  ", {1998, 5, 7}},
        {"\t1998/05/17\r\n", {1998, 5, 17}},
        {"19980/05/17", {1998, 5, 17}},
        {"1998/123/456", {1998, 12, 45}},
        {"1998-05-17", {0, 0, 0}},
        {"1998/05", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"1998//17", {1998, 0, 17}},
        {"1998/05/17/23", {1998, 5, 17}},
        {"-1/05/17", {65535, 5, 17}},
        {"-5/-1/7", {65531, 65535, 7}},
        {"ab/cd/ef", {0, 0, 0}},
        // Only the first four bytes, "１９", of the full-width year are read.
        {Sjis("１９９８/05/17"), {19, 5, 17}},
        // A two-byte month or day part holds one full-width digit.
        {Sjis("1998/０５/１７"), {1998, 0, 1}},
        // A part cut inside a double-byte character cannot be read.
        {Sjis("1１９/05/17"), {0, 5, 17}},
    };
    for (const Case& c : cases) {
        const DateWords words = SplitDateText(c.text);
        EXPECT_EQ(words.year, c.expected.year) << ShiftJisToUtf8(c.text);
        EXPECT_EQ(words.month, c.expected.month) << ShiftJisToUtf8(c.text);
        EXPECT_EQ(words.day, c.expected.day) << ShiftJisToUtf8(c.text);
    }
}

TEST(DayNumberTest, CountsDaysFromTheFirstOfJanuaryOfYearOne) {
    struct Case {
        DateWords date;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1}, 1},             // the first day
        {{1899, 12, 30}, 693594},   // 61 days before the next: 1900 has no 29 February
        {{1900, 3, 1}, 693655},     // the day after 28 February 1900
        {{2000, 2, 29}, 730179},    // the leap day of a century year
        {{9999, 12, 31}, 3652059},  // the last day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumber(c.date.year, c.date.month, c.date.day), c.expected)
            << c.date.year << "/" << c.date.month << "/" << c.date.day;
    }
}

class WeekdayTextTest : public ::testing::Test {
  protected:
    static std::string WeekdayOf(DateWords date, const LocaleValues& locale = {}) {
        return std::string(WeekdayText(date, locale));
    }
};

TEST_F(WeekdayTextTest, NamesTheWeekdayOfValidDates) {
    struct Case {
        DateWords date;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{1998, 5, 17}, "Sun"},   // the first day of the week
        {{1996, 2, 29}, "Thu"},   // a leap day
        {{2000, 2, 29}, "Tue"},   // the leap day of a century year
        {{1, 1, 1}, "Mon"},       // the first day
        {{9999, 12, 31}, "Fri"},  // the last day
        {{1997, 3, 31}, "Mon"},   // the day before the tax change
        {{1997, 4, 1}, "Tue"},    // the day of the tax change
        {{1998, 5, 23}, "Sat"},   // the last day of the week
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekdayOf(c.date), c.expected)
            << c.date.year << "/" << c.date.month << "/" << c.date.day;
        EXPECT_TRUE(IsValidDate(c.date.year, c.date.month, c.date.day));
    }
}

TEST_F(WeekdayTextTest, GivesAQuestionMarkForInvalidDates) {
    const std::vector<DateWords> dates = {
        {0, 0, 0},       // the words of an unreadable date text
        {0, 1, 1},       // year 0
        {1998, 0, 17},   // month 0
        {1998, 13, 1},   // month 13
        {1998, 5, 0},    // day 0
        {1997, 4, 31},   // April has 30 days
        {1997, 2, 29},   // 1997 is no leap year
        {1900, 2, 29},   // nor is 1900
        {10000, 1, 1},   // a year beyond 9999
        {65535, 5, 17},  // year -1 in its 16 bits
        {1998, 5, 32},   // day 32
        {1998, 12, 45},  // day 45
    };
    for (const DateWords& date : dates) {
        EXPECT_EQ(WeekdayOf(date), "\x81\x48") << date.year << "/" << date.month << "/" << date.day;
        EXPECT_FALSE(IsValidDate(date.year, date.month, date.day));
    }
}

TEST_F(WeekdayTextTest, TakesTheNameFromTheLocaleBySundayFirstIndex) {
    LocaleValues locale;
    locale.abbreviated_day_names = {Sjis("日"), Sjis("月"), Sjis("火"), Sjis("水"),
                                    Sjis("木"), Sjis("金"), Sjis("土")};
    EXPECT_EQ(WeekdayOf({1998, 5, 17}, locale), Sjis("日"));
    EXPECT_EQ(WeekdayOf({1998, 5, 18}, locale), Sjis("月"));
    EXPECT_EQ(WeekdayOf({1998, 5, 23}, locale), Sjis("土"));
    EXPECT_EQ(WeekdayOf({1998, 2, 29}, locale), Sjis("？"));
}

TEST(WeekdayIndexTest, RunsFromSundayToSaturday) {
    for (uint16_t day = 17; day <= 23; ++day) {
        EXPECT_EQ(WeekdayIndex(1998, 5, day), day - 16) << day;
    }
}

}  // namespace
}  // namespace rozuduzod
