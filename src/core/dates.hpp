#pragma once
// Date texts "YYYY/MM/DD" and their weekday names.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/locale_values.hpp"

namespace rozuduzod {

// True for a year 1..9999, a month 1..12 and a day within that month (Gregorian throughout).
bool IsValidDate(uint16_t year, uint16_t month, uint16_t day);

// Day 1 is 1 January of year 1. The date must be valid.
int32_t DayNumber(uint16_t year, uint16_t month, uint16_t day);

// 1 = Sunday ... 7 = Saturday. The date must be valid.
int WeekdayIndex(uint16_t year, uint16_t month, uint16_t day);

// A date's year, month and day as the converted log's date text holds them: each word keeps the
// low 16 bits of the number read, and nothing says the three form a valid date.
struct DateWords {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;

    bool operator==(const DateWords&) const = default;
};

// Takes a date text apart into its words; never fails (unreadable parts give 0).
DateWords SplitDateText(std::string_view text);

// The weekday written for a date that does not exist: "？", in Shift-JIS.
inline constexpr std::string_view kUnknownWeekdayText = "\x81\x48";

// The locale's abbreviated weekday name of the date, or "？" when it is not a valid date; the text
// lives as long as `locale`.
std::string_view WeekdayText(DateWords words, const LocaleValues& locale);

}  // namespace rozuduzod
