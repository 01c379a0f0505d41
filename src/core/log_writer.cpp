#include "log_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "atomic_text_file_writer.hpp"
#include "dates.hpp"
#include "errors.hpp"
#include "extended.hpp"
#include "number_text.hpp"
#include "shift_jis.hpp"
#include "util.hpp"

namespace rozuduzod {
namespace {

// Room enough for a record line of usual texts, so that building it allocates once.
constexpr size_t kUsualLineLength = 128;

// The consumption tax rose on 1 April 1997; unit prices are written without it.
inline constexpr std::string_view kTaxChangeDateText = "1997/04/01";
inline constexpr float kTaxFactorBeforeChange = 1.03f;
inline constexpr float kTaxFactorFromChange = 1.05f;

// Date texts are compared byte by byte as unsigned values, a shorter beginning first.
bool IsBytewiseLess(std::string_view a, std::string_view b) {
    return std::ranges::lexicographical_compare(
        a, b, {}, [](char byte) { return static_cast<unsigned char>(byte); },
        [](char byte) { return static_cast<unsigned char>(byte); });
}

float TaxFactorOf(std::string_view date_text) {
    return IsBytewiseLess(date_text, kTaxChangeDateText) ? kTaxFactorBeforeChange
                                                         : kTaxFactorFromChange;
}

// The cells of one record as the writer reads them; an error names the source log's line of the
// cell at fault.
class RecordCells {
  public:
    RecordCells(const TextTable& table, int record, char decimal_separator)
        : table_(table), record_(record), separator_(decimal_separator) {}

    int Line(int column) const { return SourceLogLine(record_, column); }

    int32_t Integer(int column) const {
        return AtSourceLine(Line(column), [&] { return ReadIntegerText(Text(column)); });
    }

    Extended Number(int column) const {
        return AtSourceLine(Line(column),
                            [&] { return ReadDecimalText(Text(column), separator_); });
    }

    // The cell as a field of the record line, without its surrounding blanks where `trimmed`.
    std::string_view Field(int column, bool trimmed) const {
        return AtSourceLine(Line(column), [&] {
            return FieldText(trimmed ? TrimText(Text(column)) : std::string_view(Text(column)));
        });
    }

  private:
    const std::string& Text(int column) const { return table_.At(column, record_); }

    const TextTable& table_;
    int record_;
    char separator_;
};

// "YYYY/MM/DD" of the record's date cells, read as integers.
std::string DateTextOf(const RecordCells& cells) {
    const int32_t year = cells.Integer(kYear);
    const int32_t month = cells.Integer(kMonth);
    const int32_t day = cells.Integer(kDay);
    return PadNumber(year, 4, "0") + "/" + PadNumber(month, 2, "0") + "/" + PadNumber(day, 2, "0");
}

// The price of a unit of fuel without consumption tax. A fault of the division lies with the
// volume where it is zero, else with the amount.
int32_t UnitPriceOf(const RecordCells& cells, float tax_factor) {
    const Extended amount = cells.Number(kAmount);
    const Extended volume = cells.Number(kFuelVolume);
    return AtSourceLine(cells.Line(volume.IsZero() ? kFuelVolume : kAmount), [&] {
        const Extended gross = DivideExtended(amount, volume);
        return RoundToInt32(DivideExtended(gross, Extended::FromFloat(tax_factor)));
    });
}

// Hands each line of the converted log to `take`, in order, without its line end: the section
// line, the count line and one record line for each row from 1 to LogCount (read once).
template <typename Take>
void ForEachConvertedLine(const FuelLogState& state, std::string_view weather,
                          const LocaleValues& locale, Take take) {
    take("[DirazData]");
    const int32_t count = state.LogCount;
    take("DataCount=" + std::to_string(count));
    for (int record = 1; record <= count; ++record) {
        take(RecordLine(state, record, weather, locale));
    }
}

}  // namespace

// Record lines are neither quoted nor escaped, so a text written as it is must not bring its own
// field or line separators.
std::string_view FieldText(std::string_view text) {
    if (std::ranges::any_of(
            text, [](char byte) { return byte == ',' || byte == '\r' || byte == '\n'; })) {
        throw EConvertError(FormatMessage(Sjis("'%s' にはｶﾝﾏや改行を含められません"), text));
    }
    return text;
}

std::string WeatherText(std::string_view utf8) {
    std::optional<std::string> weather = Utf8ToShiftJis(utf8);
    if (!weather) {
        throw EConvertError(Sjis("天気に Shift-JIS で表せない文字があります"));
    }
    return std::move(*weather);
}

RecordFields RecordFieldsOf(const FuelLogState& state, int record, std::string_view weather,
                            const LocaleValues& locale) {
    const RecordCells cells(state.LogTable, record, locale.decimal_separator);
    RecordFields fields;
    fields.key = PadNumber(record, 3, "0");
    fields.date_text = DateTextOf(cells);
    const float tax_factor = TaxFactorOf(fields.date_text);
    fields.weekday = WeekdayText(SplitDateText(fields.date_text), locale);
    fields.weather = FieldText(weather);
    // Number texts hold a comma where the locale's decimal separator is one.
    fields.distance = cells.Field(kDistance, true);
    fields.fuel_volume = cells.Field(kFuelVolume, true);
    fields.economy = cells.Field(kEconomy, true);
    fields.unit_price = UnitPriceOf(cells, tax_factor);
    // An amount that is no number is reported as such before its separators are.
    fields.amount = cells.Field(kAmount, true);
    fields.fuel_kind = cells.Field(kFuelKind, false);
    fields.gas_name = cells.Field(kGasName, false);
    return fields;
}

std::string RecordLine(const FuelLogState& state, int record, std::string_view weather,
                       const LocaleValues& locale) {
    const RecordFields fields = RecordFieldsOf(state, record, weather, locale);
    char unit_price[16];
    const std::string_view unit_price_text(
        unit_price,
        static_cast<size_t>(
            std::to_chars(unit_price, unit_price + sizeof unit_price, fields.unit_price).ptr -
            unit_price));
    // Every field is followed by a comma, the last one included; field 4, the time, is always
    // empty, and field 7 too.
    std::string line;
    line.reserve(kUsualLineLength);
    for (const std::string_view part : {std::string_view(fields.key),
                                        std::string_view("=0,"),
                                        std::string_view(fields.date_text),
                                        std::string_view(","),
                                        std::string_view(fields.weekday),
                                        std::string_view(",  :  ,"),
                                        fields.weather,
                                        std::string_view(","),
                                        fields.distance,
                                        std::string_view(",,"),
                                        fields.fuel_volume,
                                        std::string_view(","),
                                        fields.economy,
                                        std::string_view(","),
                                        fields.amount,
                                        std::string_view(","),
                                        unit_price_text,
                                        std::string_view(","),
                                        fields.fuel_kind,
                                        std::string_view(","),
                                        fields.gas_name,
                                        std::string_view(",")}) {
        line.append(part);
    }
    return line;
}

void WriteConvertedLog(const std::string& path, const FuelLogState& state, std::string_view weather,
                       const LocaleValues& locale) {
    AtomicTextFileWriter file(path);
    ForEachConvertedLine(state, weather, locale,
                         [&file](std::string_view line) { file.WriteLine(line); });
    file.Commit();
}

std::string ConvertedLogText(const FuelLogState& state, std::string_view weather,
                             const LocaleValues& locale) {
    std::string text;
    ForEachConvertedLine(state, weather, locale,
                         [&text](std::string_view line) { text.append(line).append("\r\n"); });
    return text;
}

}  // namespace rozuduzod
