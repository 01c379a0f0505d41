/*
 * Checks Gregorian dates, counts days from 1 January of year 1, and turns that count into a
 * weekday index that WeekdayText looks up among the locale's abbreviated names. SplitDateText
 * reads the three 16-bit words from a "Y/M/D" text. WeekdayText checks the date first, because
 * DayNumber and the month tables index by month 1..12.
 */
#include "core/dates.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "core/text/util.hpp"

namespace rozuduzod {
namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days of a common year before each month.
constexpr std::array<int, 12> DaysBeforeEachMonth() {
    std::array<int, 12> days{};
    for (size_t index = 1; index != days.size(); ++index) {
        // Example: index 2 (March) gets 31 + 28 = 59.
        days[index] = days[index - 1] + kMonthLengths[index - 1];
    }
    return days;
}
constexpr std::array<int, 12> kDaysBeforeMonth = DaysBeforeEachMonth();

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int MonthLength(int year, int month) {
    return (month == 2 && IsLeapYear(year)) ? 29 : kMonthLengths[month - 1];
}

// A date word keeps the low 16 bits of the integer it receives, so -1 becomes 65535.
uint16_t DateWord(std::string_view part, std::size_t max_bytes) {
    // Only the first max_bytes bytes are read, so a year part "123456" is read as "1234".
    return static_cast<uint16_t>(TextToIntDef(part.substr(0, max_bytes), 0));
}

}  // namespace

bool IsValidDate(uint16_t year, uint16_t month, uint16_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthLength(year, month);
}

int32_t DayNumber(uint16_t year, uint16_t month, uint16_t day) {
    // Leap days of the whole years before: every fourth year, less the centuries, plus every
    // 400th.
    const int32_t years_before = year - 1;
    const int32_t days =
        365 * years_before + years_before / 4 - years_before / 100 + years_before / 400;
    const int leap_day = month > 2 && IsLeapYear(year) ? 1 : 0;
    return days + kDaysBeforeMonth[static_cast<size_t>(month - 1)] + leap_day + day;
}

int WeekdayIndex(uint16_t year, uint16_t month, uint16_t day) {
    // Day 1 (a Monday) gives 1 % 7 + 1 = 2; 2000/3/1 is day 730180, 730180 % 7 = 3, so 4, a
    // Wednesday.
    return DayNumber(year, month, day) % 7 + 1;
}

DateWords SplitDateText(std::string_view text) {
    const std::string_view trimmed = TrimText(text);
    const std::size_t first_slash = trimmed.find('/');
    // Text without two slashes gives all-zero words, which IsValidDate rejects.
    if (first_slash == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = trimmed.substr(first_slash + 1);
    const std::size_t second_slash = rest.find('/');
    if (second_slash == std::string_view::npos) {
        return {};
    }
    return {.year = DateWord(trimmed.substr(0, first_slash), 4),
            .month = DateWord(rest.substr(0, second_slash), 2),
            .day = DateWord(rest.substr(second_slash + 1), 2)};
}

// A date that does not exist has no weekday.
std::string_view WeekdayText(DateWords words, const LocaleValues& locale) {
    if (!IsValidDate(words.year, words.month, words.day)) {
        return kUnknownWeekdayText;
    }
    const int index = WeekdayIndex(words.year, words.month, words.day);
    return locale.abbreviated_day_names[static_cast<std::size_t>(index - 1)];
}

}  // namespace rozuduzod
