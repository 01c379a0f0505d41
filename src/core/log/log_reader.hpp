#pragma once
// Reads a source log (nine lines a fill-up) into the fuel log table.

#include <array>
#include <string>
#include <string_view>

#include "core/locale_values.hpp"
#include "core/log/cell_sink.hpp"
#include "core/log/fuel_log.hpp"
#include "core/text/text_lines.hpp"

namespace rozuduzod {

inline constexpr const char* kSourceLogFileName = "Ruviz.dat";

// What stops the reading at the record after the last row of the table.
std::string TooManyRecordsMessage();

// Sets LogCount to 0, then reads the file at `path` record by record from row 1, storing every
// value in the table and showing it in `grid` at once. An error ends the reading where it occurs;
// what was stored before stays.
void ReadSourceLog(const std::string& path, FuelLogState& state, CellSink& grid,
                   const LocaleValues& locale);

// As ReadSourceLog, from a source log's bytes already at hand.
void ReadSourceLogBytes(std::string_view bytes, FuelLogState& state, CellSink& grid,
                        const LocaleValues& locale);

// The lines of one record of a source log: nine, or fewer for a last record cut short.
struct RecordLines {
    std::array<std::string_view, kLinesPerRecord> lines;
    size_t count = 0;
};

// The records of a source log's bytes, one after the other.
class SourceLogRecords {
  public:
    explicit SourceLogRecords(std::string_view bytes);

    bool AtEnd() const { return lines_.AtEnd(); }
    // The next record's lines, valid until the next call.
    const RecordLines& Next();

  private:
    TextLines lines_;
    RecordLines record_;
};

// Reads one record into the next row (LogCount + 1), as ReadSourceLog reads each record.
void ReadSourceRecord(const RecordLines& record, FuelLogState& state, CellSink& grid,
                      const LocaleValues& locale);

}  // namespace rozuduzod
