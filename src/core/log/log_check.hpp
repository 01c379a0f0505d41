#pragma once
// Checks a source log before it is converted: every record as opening and saving would take it,
// going on after a fault, so that a user mends every line at once.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/locale_values.hpp"
#include "core/log/fuel_log.hpp"

namespace rozuduzod {

struct Finding {
    enum class Kind {
        kFault,  // stops the open or the save
        kNote,   // converts, but perhaps not as the user expects
    };
    Kind kind = Kind::kFault;
    // The source log's line that holds the value at fault; none for the weather.
    std::optional<int> source_line;
    // Shift-JIS, as the error box would show it (notes begin with "注意: ").
    std::string message;
};

struct CheckCounts {
    int records = 0;
    int faults = 0;
    int notes = 0;
};

// Checks the records of a source log's bytes with these gas names, weather (as typed, UTF-8) and
// locale, telling `report` every finding in the order of the lines; nothing is written.
CheckCounts CheckSourceLog(std::string_view bytes,
                           const std::array<std::string, kGasNameCount>& gas_names,
                           std::string_view weather_utf8, const LocaleValues& locale,
                           const std::function<void(const Finding&)>& report);

// The closing words of a check: how many records were read, faults and notes found (Shift-JIS).
std::string CheckSummaryText(const CheckCounts& counts);

}  // namespace rozuduzod
