#pragma once
// Writes the converted log: "[DirazData]", "DataCount=N" and one record line a fill-up.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/locale_values.hpp"
#include "core/log/fuel_log.hpp"

namespace rozuduzod {

inline constexpr const char* kConvertedLogFileName = "Diraz00.dat";

// The weather text as it is written: Shift-JIS of the UTF-8 text typed by the user; raises
// EConvertError when a character has no Shift-JIS form.
std::string WeatherText(std::string_view utf8);

// `text` as a field of a record line, which is neither quoted nor escaped: EConvertError when the
// text holds a comma or a line end.
std::string_view FieldText(std::string_view text);

// The fields of record line k (1-based) of the converted log, each as it is written; the texts
// taken as they are stay views into the table and the weather.
struct RecordFields {
    std::string key;           // "001" to "999", then "000"
    std::string date_text;     // "YYYY/MM/DD"
    std::string_view weekday;  // the locale's name, or "？" for a date that does not exist
    std::string_view weather;
    std::string_view distance;
    std::string_view fuel_volume;
    std::string_view economy;
    std::string_view amount;
    int32_t unit_price = 0;
    std::string_view fuel_kind;
    std::string_view gas_name;
};

// The fields of record line k. An error that belongs to a cell names the source log's line of
// that cell.
RecordFields RecordFieldsOf(const FuelLogState& state, int record, std::string_view weather,
                            const LocaleValues& locale);

// Record line k of the converted log, without its line end.
std::string RecordLine(const FuelLogState& state, int record, std::string_view weather,
                       const LocaleValues& locale);

// The bytes WriteConvertedLog writes, for a program that saves them itself (the browser page).
std::string ConvertedLogText(const FuelLogState& state, std::string_view weather,
                             const LocaleValues& locale);

// Writes rows 1..LogCount to `path`, all or nothing: on an error the file at `path` stays as it
// was.
void WriteConvertedLog(const std::string& path, const FuelLogState& state, std::string_view weather,
                       const LocaleValues& locale);

}  // namespace rozuduzod
