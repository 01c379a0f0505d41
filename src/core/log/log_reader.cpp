#include "core/log/log_reader.hpp"

#include <charconv>

#include "core/errors/errors.hpp"
#include "core/files/files.hpp"
#include "core/numbers/extended.hpp"
#include "core/numbers/number_text.hpp"
#include "core/text/shift_jis.hpp"
#include "core/text/text_lines.hpp"

namespace rozuduzod {
namespace {

// Fills one row of the table and the grid after the other, the row being the record in progress.
class RecordFiller {
  public:
    RecordFiller(FuelLogState& state, CellSink& grid, const LocaleValues& locale)
        : state_(state),
          grid_(grid),
          separator_(locale.decimal_separator),
          separator_reads_back_(separator_ == '.' || separator_ == ',') {}

    // Starts the next record in the next row. The table has room for a fixed number of records;
    // one more stops the reading rather than being dropped unnoticed.
    void StartRecord() {
        if (state_.LogCount == TextTable::kRows) {
            throw EConvertError(TooManyRecordsMessage());
        }
        const int row = ++state_.LogCount;
        stored_distance_.reset();
        stored_volume_.reset();
        // A record cut short by the end of the file or an error must not show, nor later save,
        // texts left in its row by an earlier file. The grid shows what the table holds, so an
        // empty cell is empty in both.
        static const std::string kEmpty;
        for (int column = 1; column <= kLinesPerRecord; ++column) {
            std::string& cell = state_.LogTable.At(column, row);
            if (!cell.empty()) {
                cell.clear();
                grid_.SetCell(column, row, kEmpty);
            }
        }
        // Column 0 shows the record's number, in a text kept from record to record.
        record_number_.resize(kNumberRoom);
        record_number_.resize(static_cast<size_t>(
            std::to_chars(record_number_.data(), record_number_.data() + kNumberRoom, row).ptr -
            record_number_.data()));
        grid_.SetCell(0, row, record_number_);
        grid_.SetRowCount(row + 1);
    }

    // Stores the value of line `position` (1..9) of the record in progress.
    void Store(int position, std::string_view line) {
        const int row = state_.LogCount;
        std::string& cell = state_.LogTable.At(position, row);
        AtSourceLine(SourceLogLine(row, position), [&] { SetValue(cell, position, line); });
        grid_.SetCell(position, row, cell);
    }

  private:
    void SetValue(std::string& cell, int position, std::string_view line) {
        switch (position) {
            case kDistance:
                cell = FixedCell(line, 6, 1, stored_distance_);
                return;
            case kFuelVolume:
                cell = FixedCell(line, 6, 2, stored_volume_);
                return;
            case kGasName:
                cell = NameAt(state_.GasNames, ReadIntegerText(line));
                return;
            case kFuelKind:
                cell = NameAt(FuelKindNames(), ReadIntegerText(line));
                return;
            case kEconomy:
                cell = EconomyText();
                return;
            default:
                cell.assign(line);
                return;
        }
    }

    // The line's number as a fixed-point text; `stored` gets the value that text reads as, where
    // it is found without reading the text again.
    std::string FixedCell(std::string_view line, int width, int decimals,
                          std::optional<Extended>& stored) {
        std::optional<FixedPoint> fixed = RoundTextToFixedPoint(line, decimals, separator_);
        if (!fixed) {
            fixed = RoundToFixedPoint(ReadDecimalText(line, separator_), decimals);
        }
        stored = separator_reads_back_ ? ReadBackValue(*fixed) : std::nullopt;
        return FixedText(*fixed, width, separator_);
    }

    // The name an index of the source log selects; an index the list does not have selects an
    // empty name.
    template <size_t N>
    static const std::string& NameAt(const std::array<std::string, N>& names, int32_t index) {
        static const std::string kNoName;
        if (index < 1 || static_cast<size_t>(index) > N) {
            return kNoName;
        }
        return names[static_cast<size_t>(index - 1)];
    }

    // The economy comes from the distance and volume texts as stored, after their rounding, so
    // that it agrees with what the grid shows; the record's own ninth line is not used. A fault
    // of the division lies with the volume where it is zero, else with the distance.
    std::string EconomyText() const {
        const int row = state_.LogCount;
        const Extended distance = StoredValue(kDistance, stored_distance_);
        const Extended volume = StoredValue(kFuelVolume, stored_volume_);
        const int at_fault = volume.IsZero() ? kFuelVolume : kDistance;
        return AtSourceLine(SourceLogLine(row, at_fault), [&] {
            return FixedText(DivideExtended(distance, volume), 5, 2, separator_);
        });
    }

    // The stored text of `column` read as a number.
    Extended StoredValue(int column, const std::optional<Extended>& known) const {
        if (known) {
            return *known;
        }
        const int row = state_.LogCount;
        return AtSourceLine(SourceLogLine(row, column), [&] {
            return ReadDecimalText(state_.LogTable.At(column, row), separator_);
        });
    }

    FuelLogState& state_;
    CellSink& grid_;
    char separator_;
    // With '.' or ',' a stored fixed-point text reads as the value it was written from.
    bool separator_reads_back_;
    std::optional<Extended> stored_distance_;
    std::optional<Extended> stored_volume_;
    static constexpr size_t kNumberRoom = 12;
    std::string record_number_;
};

// Where the reader takes its lines from: a whole source log, or one record's lines at hand.
class LineSource {
  public:
    virtual ~LineSource() = default;
    virtual bool AtEnd() const = 0;
    virtual std::string_view ReadLine() = 0;
};

class FileLineSource final : public LineSource {
  public:
    explicit FileLineSource(std::string_view bytes) : lines_(bytes) {}
    bool AtEnd() const override { return lines_.AtEnd(); }
    std::string_view ReadLine() override { return lines_.ReadLine(); }

  private:
    TextLines lines_;
};

class RecordLineSource final : public LineSource {
  public:
    explicit RecordLineSource(const RecordLines& record) : record_(record) {}
    bool AtEnd() const override { return next_ == record_.count; }
    std::string_view ReadLine() override { return record_.lines[next_++]; }

  private:
    const RecordLines& record_;
    size_t next_ = 0;
};

// Reads the lines, nine to a record, into the rows from LogCount + 1 on.
void ReadLines(LineSource& lines, FuelLogState& state, CellSink& grid, const LocaleValues& locale) {
    RecordFiller filler(state, grid, locale);
    int position = 1;
    while (!lines.AtEnd()) {
        if (position == 1) {
            AtSourceLine(SourceLogLine(state.LogCount + 1, 1), [&] { filler.StartRecord(); });
        }
        filler.Store(position, lines.ReadLine());
        position = position == kLinesPerRecord ? 1 : position + 1;
    }
}

}  // namespace

std::string TooManyRecordsMessage() { return Sjis("ﾚｺｰﾄﾞ数が 1000 件を超えています"); }

void ReadSourceLog(const std::string& path, FuelLogState& state, CellSink& grid,
                   const LocaleValues& locale) {
    state.LogCount = 0;
    ReadSourceLogBytes(ReadWholeFile(path), state, grid, locale);
}

SourceLogRecords::SourceLogRecords(std::string_view bytes) : lines_(bytes) {}

const RecordLines& SourceLogRecords::Next() {
    for (record_.count = 0; record_.count < kLinesPerRecord && !lines_.AtEnd(); ++record_.count) {
        record_.lines[record_.count] = lines_.ReadLine();
    }
    return record_;
}

void ReadSourceRecord(const RecordLines& record, FuelLogState& state, CellSink& grid,
                      const LocaleValues& locale) {
    RecordLineSource lines(record);
    ReadLines(lines, state, grid, locale);
}

void ReadSourceLogBytes(std::string_view bytes, FuelLogState& state, CellSink& grid,
                        const LocaleValues& locale) {
    state.LogCount = 0;
    FileLineSource lines(bytes);
    ReadLines(lines, state, grid, locale);
}

}  // namespace rozuduzod
