#include "core/log/log_check.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/dates.hpp"
#include "core/errors/errors.hpp"
#include "core/log/cell_sink.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"
#include "core/numbers/number_text.hpp"
#include "core/text/shift_jis.hpp"
#include "core/text/text_lines.hpp"
#include "core/text/util.hpp"

namespace rozuduzod {
namespace {

// A note's message, as the error box would show it.
std::string NoteText(std::string_view utf8_text) {
    return DisplayText(Sjis("注意: ") + Sjis(utf8_text));
}

std::string NoteText(std::string_view utf8_pattern, std::string_view quoted) {
    return DisplayText(Sjis("注意: ") + FormatMessage(Sjis(utf8_pattern), quoted));
}

// Checks one record at a time in the first row of a table of its own, as the reader and the
// writer would take it in its own row.
class RecordChecker {
  public:
    RecordChecker(const std::array<std::string, kGasNameCount>& gas_names, std::string weather,
                  const LocaleValues& locale)
        : state_(std::make_unique<FuelLogState>()), weather_(std::move(weather)), locale_(locale) {
        state_->GasNames = gas_names;
    }

    // The findings of record `record` in the order of its lines.
    const std::vector<Finding>& Check(const RecordLines& lines, int record) {
        findings_.clear();
        record_ = record;
        if (Open(lines)) {
            NoteIndices(lines);
            if (Save()) {
                NoteMissingNinthLine(lines);
            }
        }
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) {
                             return a.source_line.value_or(0) < b.source_line.value_or(0);
                         });
        return findings_;
    }

  private:
    // Lines of the record's own row are lines of the source log further down.
    int LineInLog(int line_in_record) const { return SourceLogLine(record_, line_in_record); }

    void AddFault(const Exception& error) {
        findings_.push_back({Finding::Kind::kFault, LineInLog(error.SourceLine().value_or(1)),
                             DisplayText(error.Message())});
    }

    void AddNote(int line_in_record, std::string message) {
        findings_.push_back({Finding::Kind::kNote, LineInLog(line_in_record), std::move(message)});
    }

    bool Open(const RecordLines& lines) {
        NoCellSink nothing_shown;
        try {
            state_->LogCount = 0;
            ReadSourceRecord(lines, *state_, nothing_shown, locale_);
            return true;
        } catch (const Exception& error) {
            AddFault(error);
            return false;
        }
    }

    bool Save() {
        try {
            const RecordFields fields = RecordFieldsOf(*state_, 1, weather_, locale_);
            if (fields.weekday == kUnknownWeekdayText) {
                NoteImpossibleDate(fields.date_text);
            }
            return true;
        } catch (const Exception& error) {
            AddFault(error);
            return false;
        }
    }

    // Told at the line of the word that makes the date impossible: the year, else the month,
    // else the day.
    void NoteImpossibleDate(const std::string& date_text) {
        const DateWords words = SplitDateText(date_text);
        const int line = !IsValidDate(words.year, 1, 1)             ? kYear
                         : !IsValidDate(words.year, words.month, 1) ? kMonth
                                                                    : kDay;
        AddNote(line, NoteText("'%s' は暦にない日付です。曜日は「？」で保存されます", date_text));
    }

    // An index outside its list selects no name; the record is saved with an empty one.
    void NoteIndices(const RecordLines& lines) {
        NoteIndex(lines, kGasName, kGasNameCount,
                  "ｶﾞｿﾘﾝ名の番号 '%s' は一覧にありません。空の名前で保存されます");
        NoteIndex(lines, kFuelKind, kFuelKindCount,
                  "油種の番号 '%s' は一覧にありません。空の名前で保存されます");
    }

    void NoteIndex(const RecordLines& lines, int column, int count, const char* pattern) {
        if (lines.count < static_cast<size_t>(column)) {
            return;
        }
        const std::string_view line = lines.lines[static_cast<size_t>(column - 1)];
        const std::optional<int32_t> index = TryReadIntegerText(line);
        if (index && (*index < 1 || *index > count)) {
            AddNote(column, NoteText(pattern, line));
        }
    }

    // A last record that lacks only its ninth line converts, with an empty economy.
    void NoteMissingNinthLine(const RecordLines& lines) {
        if (lines.count == kLinesPerRecord - 1) {
            AddNote(kEconomy, NoteText("9 行目がありません。燃費は空欄で保存されます"));
        }
    }

    std::unique_ptr<FuelLogState> state_;
    std::string weather_;
    const LocaleValues& locale_;
    int record_ = 0;
    std::vector<Finding> findings_;
};

// The weather goes into every record; a fault of its own is told once, without a line, and the
// records are then checked with an empty weather. As converting meets them: a weather that
// Shift-JIS cannot hold is refused before anything is written, one with a comma or a line end
// only in the line of a record, so a log without records saves it.
std::string CheckedWeather(std::string_view weather_utf8, bool has_records,
                           const std::function<void(const Finding&)>& tell) {
    try {
        std::string weather = WeatherText(weather_utf8);
        if (has_records) {
            FieldText(weather);
        }
        return weather;
    } catch (const Exception& error) {
        tell({Finding::Kind::kFault, std::nullopt, DisplayText(error.Message())});
        return std::string();
    }
}

}  // namespace

CheckCounts CheckSourceLog(std::string_view bytes,
                           const std::array<std::string, kGasNameCount>& gas_names,
                           std::string_view weather_utf8, const LocaleValues& locale,
                           const std::function<void(const Finding&)>& report) {
    CheckCounts counts;
    const auto tell = [&](const Finding& finding) {
        ++(finding.kind == Finding::Kind::kFault ? counts.faults : counts.notes);
        report(finding);
    };
    SourceLogRecords records(bytes);
    RecordChecker checker(gas_names, CheckedWeather(weather_utf8, !records.AtEnd(), tell), locale);
    while (!records.AtEnd()) {
        const RecordLines& record = records.Next();
        ++counts.records;
        // The open stops at the record after the table's last row; the records after it are
        // checked all the same, so that all their faults show at once.
        if (counts.records == TextTable::kRows + 1) {
            tell({Finding::Kind::kFault, SourceLogLine(counts.records, 1),
                  DisplayText(TooManyRecordsMessage())});
        }
        for (const Finding& finding : checker.Check(record, counts.records)) {
            tell(finding);
        }
    }
    return counts;
}

std::string CheckSummaryText(const CheckCounts& counts) {
    return DisplayText(Sjis("ﾚｺｰﾄﾞ ") + std::to_string(counts.records) +
                       Sjis(" 件を読みました。ｴﾗｰ ") + std::to_string(counts.faults) +
                       Sjis(" 件、注意 ") + std::to_string(counts.notes) + Sjis(" 件"));
}

}  // namespace rozuduzod
