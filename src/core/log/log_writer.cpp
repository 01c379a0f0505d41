#include "core/log/log_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "core/dates.hpp"
#include "core/errors/errors.hpp"
#include "core/files/atomic_text_file_writer.hpp"
#include "core/numbers/extended.hpp"
#include "core/numbers/number_text.hpp"
#include "core/text/shift_jis.hpp"
#include "core/text/util.hpp"

namespace rozuduzod {
namespace {

// The consumption tax rose on 1 April 1997; unit prices are written without it.
inline constexpr std::string_view kTaxChangeDateText = "1997/04/01";
inline constexpr float kTaxFactorBeforeChange = 1.03f;
inline constexpr float kTaxFactorFromChange = 1.05f;

// Date texts are compared byte by byte as unsigned values, a shorter beginning first.
bool IsBytewiseLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// A tax factor in the extended type, exactly; the two are worked out once.
Extended TaxFactorValue(float tax_factor) {
    static const Extended kBefore = Extended::FromFloat(kTaxFactorBeforeChange);
    static const Extended kFrom = Extended::FromFloat(kTaxFactorFromChange);
    return tax_factor == kTaxFactorBeforeChange ? kBefore : kFrom;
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

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t pair = 0; pair < 100; ++pair) {
        pairs[2 * pair] = static_cast<char>('0' + pair / 10);
        pairs[2 * pair + 1] = static_cast<char>('0' + pair % 10);
    }
    return pairs;
}();

// Writes `value`, from 0 to 10^width - 1, as exactly `width` digits.
void WriteDigits(char* out, int32_t value, int width) {
    int at = width;
    for (; at >= 2; at -= 2) {
        const auto pair = static_cast<size_t>(value % 100);
        value /= 100;
        out[at - 2] = kDigitPairs[2 * pair];
        out[at - 1] = kDigitPairs[2 * pair + 1];
    }
    if (at == 1) {
        out[0] = static_cast<char>('0' + value % 10);
    }
}

// The record number as the line's key, "001" to "999", then "000" for the 1000th: the last three
// digits with zeros in front.
std::string KeyOf(int record) {
    std::string key = "000";
    WriteDigits(key.data(), record % 1000, 3);
    return key;
}

// A record's date as its line carries it, "YYYY/MM/DD", and the date words taken from that text.
struct RecordDate {
    std::string text;
    DateWords words;
};

// The date from the record's date cells, read as integers and written with zeros in front. Four
// and two digits hold the usual year, month and day whole, so their words are the numbers read;
// any other date is taken apart again from its text, so that its weekday comes from the same
// words as the date the line shows.
RecordDate DateOf(const RecordCells& cells) {
    const int32_t year = cells.Integer(kYear);
    const int32_t month = cells.Integer(kMonth);
    const int32_t day = cells.Integer(kDay);
    RecordDate date;
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        date.text = "0000/00/00";
        WriteDigits(date.text.data(), year, 4);
        WriteDigits(date.text.data() + 5, month, 2);
        WriteDigits(date.text.data() + 8, day, 2);
        date.words = {static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                      static_cast<uint16_t>(day)};
        return date;
    }
    date.text =
        PadNumber(year, 4, "0") + "/" + PadNumber(month, 2, "0") + "/" + PadNumber(day, 2, "0");
    date.words = SplitDateText(date.text);
    return date;
}

// The price of a unit of fuel without consumption tax. A fault of the division lies with the
// volume where it is zero, else with the amount.
int32_t UnitPriceOf(const RecordCells& cells, float tax_factor) {
    const Extended amount = cells.Number(kAmount);
    const Extended volume = cells.Number(kFuelVolume);
    return AtSourceLine(cells.Line(volume.IsZero() ? kFuelVolume : kAmount), [&] {
        const Extended gross = DivideExtended(amount, volume);
        return RoundToInt32(DivideExtended(gross, TaxFactorValue(tax_factor)));
    });
}

// A record line's usual length, and the room a converted log of `count` records takes.
constexpr size_t kUsualRecordLineLength = 96;
size_t UsualLength(int32_t count) {
    return 64 + static_cast<size_t>(std::max(count, 0)) * kUsualRecordLineLength;
}

// Appends record line k, without its line end: every field is followed by a comma, the last one
// included; field 4, the time, is always the blank "  :  ", and field 7 is empty. The line's
// length is known before it is written, so the bytes go straight to their place.
void AppendRecordLine(std::string& out, const RecordFields& fields) {
    char unit_price[16];
    const std::string_view unit_price_text(
        unit_price,
        static_cast<size_t>(
            std::to_chars(unit_price, unit_price + sizeof unit_price, fields.unit_price).ptr -
            unit_price));
    const std::array<std::string_view, 11> texts = {
        fields.key,      fields.date_text,   fields.weekday, fields.weather,
        fields.distance, fields.fuel_volume, fields.economy, fields.amount,
        unit_price_text, fields.fuel_kind,   fields.gas_name};
    // The bytes between and after the texts: "=0," "," ",  :  ," "," ",," and six ",".
    constexpr size_t kSeparatorBytes = 20;
    size_t length = kSeparatorBytes;
    for (const std::string_view text : texts) {
        length += text.size();
    }
    const size_t start = out.size();
    out.resize(start + length);
    char* at = out.data() + start;
    const auto put = [&at](std::string_view bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    };
    put(fields.key);
    put("=0,");
    put(fields.date_text);
    *at++ = ',';
    put(fields.weekday);
    put(",  :  ,");
    put(fields.weather);
    *at++ = ',';
    put(fields.distance);
    put(",,");
    for (const std::string_view text : {fields.fuel_volume, fields.economy, fields.amount,
                                        unit_price_text, fields.fuel_kind, fields.gas_name}) {
        put(text);
        *at++ = ',';
    }
}

}  // namespace

// Record lines are neither quoted nor escaped, so a text written as it is must not bring its own
// field or line separators.
std::string_view FieldText(std::string_view text) {
    for (const char byte : text) {
        // One comparison lets the usual bytes through: the separators lie below '.'.
        if (static_cast<unsigned char>(byte) < '.' &&
            (byte == ',' || byte == '\r' || byte == '\n')) {
            throw EConvertError(FormatMessage(Sjis("'%s' にはｶﾝﾏや改行を含められません"), text));
        }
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
    fields.key = KeyOf(record);
    RecordDate date = DateOf(cells);
    const float tax_factor = TaxFactorOf(date.text);
    fields.weekday = WeekdayText(date.words, locale);
    fields.date_text = std::move(date.text);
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
    std::string line;
    line.reserve(kUsualRecordLineLength);
    AppendRecordLine(line, RecordFieldsOf(state, record, weather, locale));
    return line;
}

std::string ConvertedLogText(const FuelLogState& state, std::string_view weather,
                             const LocaleValues& locale) {
    const int32_t count = state.LogCount;  // read once, before the first record
    std::string text;
    text.reserve(UsualLength(count));
    text.append("[DirazData]\r\nDataCount=").append(std::to_string(count)).append("\r\n");
    for (int record = 1; record <= count; ++record) {
        AppendRecordLine(text, RecordFieldsOf(state, record, weather, locale));
        text.append("\r\n");
    }
    return text;
}

// The destination is checked and locked before the first record is converted, so that a file
// that cannot be written is reported before any record's fault.
void WriteConvertedLog(const std::string& path, const FuelLogState& state, std::string_view weather,
                       const LocaleValues& locale) {
    AtomicTextFileWriter file(path);
    file.Write(ConvertedLogText(state, weather, locale));
    file.Commit();
}

}  // namespace rozuduzod
