/*
 * Tests turning the fuel log held in FuelLogState into the converted record file, in Shift-JIS.
 * The file holds a "[DirazData]" line, a DataCount line, and then one comma-separated CRLF line
 * for each row up to LogCount. Rows are placed in the state's LogTable by column 1 to 9, as the
 * reader leaves them. Parametrized cases check single lines from RecordLine, and failure cases
 * check the exception's type and message. They also check that a failed WriteConvertedLog leaves
 * the destination and the directory as before. The last test runs the sample log through the
 * reader and compares the output with the expected file.
 */
#include "core/log/log_writer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/log/log_reader.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

// A table row as the reader leaves it, in the order of the table's columns.
struct Row {
    std::string year = "1998";
    std::string month = "5";
    std::string day = "17";
    // The leading blanks in distance and volume are dropped in the written line, where " 350.5"
    // becomes "350.5" and " 30.00" becomes "30.00".
    std::string distance = " 350.5";
    std::string fuel_volume = " 30.00";
    // The name fields hold Shift-JIS bytes, as the table does, so they compare byte for byte with
    // the Sjis-converted expected lines.
    std::string gas_name = Sjis("中央通り");
    std::string fuel_kind = Sjis("レギュラー");
    std::string amount = "3000";
    std::string economy = "11.68";
};

// Fills the nine columns of one row, numbered from 1 in the order of Row's fields; row is the
// 1-based record number the writer is given. LogCount is left alone, so a row put beyond it is
// held but not written.
void Put(FuelLogState& state, int row, const Row& texts) {
    const std::string* columns[] = {&texts.year,      &texts.month,       &texts.day,
                                    &texts.distance,  &texts.fuel_volume, &texts.gas_name,
                                    &texts.fuel_kind, &texts.amount,      &texts.economy};
    for (int column = 1; column <= 9; ++column) {
        state.LogTable.At(column, row) = *columns[column - 1];
    }
}

// Weather already in Shift-JIS, for calls that take the bytes directly instead of going through
// WeatherText.
const std::string kFine = Sjis("晴れ");

// The second example record has a date before the tax change and a different fuel kind. 2575 over
// 25.00 gives 103 per unit, and its price field comes out 100.
Row ExampleSecondRow() {
    Row row;
    row.year = "1997";
    row.month = "03";
    row.day = "31";
    row.distance = " 412.0";
    row.fuel_volume = " 25.00";
    row.fuel_kind = Sjis("ハイオク");
    row.amount = "2575";
    row.economy = "16.48";
    return row;
}

class WriterTest : public ::testing::Test {
  protected:
    // Puts rows 1..n and sets LogCount to n, the count that decides how many record lines the
    // writer emits.
    void PutRows(const std::vector<Row>& rows) {
        state_.LogCount = static_cast<int32_t>(rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            Put(state_, static_cast<int>(k + 1), rows[k]);
        }
    }

    // Each test gets its own scratch directory for the output file.
    testing::ScratchDirectory dir_;
    FuelLogState state_;
};

TEST_F(WriterTest, WritesTheTwoRecordExample) {
    PutRows({Row{}, ExampleSecondRow()});
    const std::string path = dir_.PathOf("Diraz00.dat");
    // Each line is a three-digit key, 0, the date with two-digit month and day, the weekday, an
    // empty time, the weather, the distance, an empty field, the volume, the economy, the amount,
    // a price, the fuel kind, the gas name and a trailing comma. The 95 is 3000 / 30.00 = 100
    // divided by 1.05 and rounded. In the second row, 2575 / 25.00 = 103 divided by 1.03 gives
    // 100.
    WriteConvertedLog(path, state_, WeatherText("晴れ"), LocaleValues{});
    EXPECT_EQ(testing::ReadBytes(path),
              Sjis("[DirazData]\r\n"
                   "DataCount=2\r\n"
                   "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"
                   "\r\n"
                   "002=0,1997/03/31,Mon,  :  ,晴れ,412.0,,25.00,16.48,2575,100,ハイオク,中央通り,"
                   "\r\n"));
}

// A program that saves the bytes itself (the browser page) gets what the file would hold.
TEST_F(WriterTest, ConvertedLogTextIsWhatTheFileHolds) {
    PutRows({Row{}, ExampleSecondRow()});
    const std::string path = dir_.PathOf("Diraz00.dat");
    WriteConvertedLog(path, state_, WeatherText("晴れ"), LocaleValues{});
    EXPECT_EQ(ConvertedLogText(state_, WeatherText("晴れ"), LocaleValues{}),
              testing::ReadBytes(path));
}

TEST_F(WriterTest, EmptyTableGivesTheTwoHeadLines) {
    Put(state_, 1, Row{});  // a row beyond LogCount is not written
    // The destination already has other contents. The write replaces them rather than appending,
    // leaving just the two head lines.
    const std::string path = dir_.Write("Diraz00.dat", "earlier contents\r\n");
    WriteConvertedLog(path, state_, kFine, LocaleValues{});
    EXPECT_EQ(testing::ReadBytes(path), "[DirazData]\r\nDataCount=0\r\n");
}

// One RecordLine case holds the row to put as record 1, the weather and the expected line. The
// last two are written in UTF-8 here and converted with Sjis in the test.
struct LineCase {
    const char* name;
    Row row;
    std::string weather;  // UTF-8
    std::string line;     // UTF-8
};

// Builds a default Row and applies one change; the capture-less lambdas in the case tables convert
// to this function pointer.
Row With(void (*change)(Row&)) {
    Row row;
    change(row);
    return row;
}

// Lets googletest name a failing case by its name instead of printing its bytes.
void PrintTo(const LineCase& test_case, std::ostream* out) { *out << test_case.name; }

class RecordLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordLineTest, BuildsTheLine) {
    FuelLogState state;
    Put(state, 1, GetParam().row);
    // LogCount must reach the row, or the record would lie outside the log.
    state.LogCount = 1;
    EXPECT_EQ(RecordLine(state, 1, Sjis(GetParam().weather), LocaleValues{}),
              Sjis(GetParam().line));
}

const std::vector<LineCase> kLineCases = {
    {"TieToEvenDownFromTaxChange", With([](Row& r) {
         // Per the case name, amount and volume are chosen so the price meets a half; 8388608 is
         // 2^23. The expected 2 here and 4 in the next case are both even neighbours.
         r.amount = "22020095";
         r.fuel_volume = "8388608.00";
     }),
     "晴れ",
     "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,8388608.00,11.68,22020095,2,レギュラー,中央通り,"},
    {"TieToEvenUpFromTaxChange", With([](Row& r) {
         r.amount = "30828133";
         r.fuel_volume = "8388608.00";
     }),
     "晴れ",
     "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,8388608.00,11.68,30828133,4,レギュラー,中央通り,"},
    {"TieToEvenBeforeTaxChange", With([](Row& r) {
         r.year = "1997";
         r.month = "3";
         r.day = "31";
         r.amount = "21600665";
         r.fuel_volume = "8388608.00";
     }),
     "晴れ",
     "001=0,1997/03/31,Mon,  :  ,晴れ,350.5,,8388608.00,11.68,21600665,2,レギュラー,中央通り,"},
    {"TaxChangeDayItself", With([](Row& r) {
         // On the tax change day the later rule already applies: 103 per unit gives 98, where the
         // day before gives 100.
         r.year = "1997";
         r.month = "4";
         r.day = "1";
         r.amount = "2575";
         r.fuel_volume = " 25.00";
     }),
     "晴れ", "001=0,1997/04/01,Tue,  :  ,晴れ,350.5,,25.00,11.68,2575,98,レギュラー,中央通り,"},
    {"NegativeAmount", With([](Row& r) { r.amount = "-3000"; }), "晴れ",
     "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,-3000,-95,レギュラー,中央通り,"},
    {"ShortYearIsBeforeTaxChange", With([](Row& r) {
         // A two-digit year is padded to 0098 and counts as before the tax change, so 103 per unit
         // gives 100. The volume "25" is written as it stands.
         r.year = "98";
         r.day = "7";
         r.amount = "2575";
         r.fuel_volume = "25";
     }),
     "晴れ", "001=0,0098/05/07,Wed,  :  ,晴れ,350.5,,25,11.68,2575,100,レギュラー,中央通り,"},
    {"LongYearKeepsItsLastDigits", With([](Row& r) { r.year = "19980"; }), "晴れ",
     "001=0,9980/05/17,Sat,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"LeadingBlankInYear", With([](Row& r) { r.year = " 1998"; }), "晴れ",
     "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"MonthThirteen", With([](Row& r) { r.month = "13"; }), "晴れ",
     "001=0,1998/13/17,？,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"NegativeMonth", With([](Row& r) { r.month = "-5"; }), "晴れ",
     "001=0,1998/-5/17,？,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"NegativeYear", With([](Row& r) { r.year = "-5"; }), "晴れ",
     "001=0,00-5/05/17,？,  :  ,晴れ,350.5,,30.00,11.68,3000,97,レギュラー,中央通り,"},
    {"WeatherUntrimmed", Row{}, " 曇り ",
     "001=0,1998/05/17,Sun,  :  , 曇り ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"WeatherEmpty", Row{}, "",
     "001=0,1998/05/17,Sun,  :  ,,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"},
    {"NamesUntrimmedAmountTrimmed", With([](Row& r) {
         // The amount is trimmed because it is read as a number. Gas name and fuel kind are
         // written untrimmed, and an empty fuel kind leaves an empty field.
         r.amount = " 3000 ";
         r.gas_name = Sjis(" 中央 ");
         r.fuel_kind = "";
     }),
     "晴れ", "001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,, 中央 ,"},
};

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Rows, RecordLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLine, ThousandthRecordHasKeyZeroZeroZero) {
    FuelLogState state;
    Put(state, 1000, Row{});
    // The key keeps three digits, so record 1000 is written as 000.
    state.LogCount = 1000;
    EXPECT_EQ(RecordLine(state, 1000, Sjis("晴れ"), LocaleValues{}),
              Sjis("000=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,"
                   "中央通り,"));
}

TEST(RecordLine, UsesTheLocaleDayNames) {
    FuelLogState state;
    Put(state, 1, Row{});
    LocaleValues locale;
    // Only slot 0 is replaced. 1998/05/17 falls on that day, Sunday, so the line shows the
    // replacement where it showed Sun.
    locale.abbreviated_day_names[0] = Sjis("日");
    EXPECT_EQ(
        RecordLine(state, 1, kFine, locale),
        Sjis("001=0,1998/05/17,日,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,中央通り,"));
}

TEST(RecordLine, ReadsNumbersWithTheLocaleSeparatorButRefusesToWriteIt) {
    FuelLogState state;
    Row row;
    // Each number uses ',' as its decimal mark, which the reader accepts once the locale gives ','
    // as separator.
    row.distance = " 350,5";
    row.fuel_volume = " 30,00";
    row.economy = "11,68";
    row.amount = "3000,0";
    Put(state, 1, row);
    LocaleValues locale;
    locale.decimal_separator = ',';
    // Written as they are, these numbers would split their fields: the save stops at the first.
    try {
        RecordLine(state, 1, kFine, locale);
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(),
                  FormatMessage(Sjis("'%s' にはｶﾝﾏや改行を含められません"), "350,5"));
    }
    // Making distance, volume and economy comma-free leaves only the amount to reach the check.
    state.LogTable.At(kDistance, 1) = " 350";
    state.LogTable.At(kFuelVolume, 1) = " 30";
    state.LogTable.At(kEconomy, 1) = "11";
    // The amount is read as a number first, with the comma as its decimal separator.
    try {
        RecordLine(state, 1, kFine, locale);
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(),
                  FormatMessage(Sjis("'%s' にはｶﾝﾏや改行を含められません"), "3000,0"));
    }
}

// Here weather is already Shift-JIS, since it goes straight to WriteConvertedLog. The caught
// exception must have the given type and message.
struct FailureCase {
    const char* name;
    Row row;
    std::string weather;  // Shift-JIS
    std::type_index type;
    std::string message;
};

void PrintTo(const FailureCase& test_case, std::ostream* out) { *out << test_case.name; }

class WriteFailureTest : public WriterTest, public ::testing::WithParamInterface<FailureCase> {};

// The failing record comes second, after one that could be written: nothing is.
TEST_P(WriteFailureTest, LeavesTheDestinationAsItWas) {
    const FailureCase& failure = GetParam();
    // Record 1 is valid and record 2 fails, so any partial output from the first would show in the
    // file.
    PutRows({Row{}, failure.row});
    const std::string earlier = "[DirazData]\r\nDataCount=0\r\nearlier\r\n";
    const std::string path = dir_.Write("Diraz00.dat", earlier);
    try {
        WriteConvertedLog(path, state_, failure.weather, LocaleValues{});
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(std::type_index(typeid(error)), failure.type);
        EXPECT_EQ(error.Message(), failure.message);
    }
    EXPECT_EQ(testing::ReadBytes(path), earlier);
    // Only the destination remains in the directory, with nothing else left behind by the failed
    // save.
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Diraz00.dat"});
    // A failed save leaves nothing behind that hinders the next one.
    Put(state_, 2, Row{});
    WriteConvertedLog(path, state_, kFine, LocaleValues{});
    // The 26 bytes are the two head lines, 13 each, enough to show both records were counted.
    EXPECT_EQ(testing::ReadBytes(path).substr(0, 26), "[DirazData]\r\nDataCount=2\r\n");
}

// The type most failure cases expect.
const std::type_index kConvert = typeid(EConvertError);

// The message for a field whose text holds a comma or a line end.
std::string Unsavable(const std::string& text) {
    return FormatMessage(Sjis("'%s' にはｶﾝﾏや改行を含められません"), text);
}

// The year follows the integer rules, which refuse a trailing blank. A zero volume is a division
// by zero, zero over zero is an invalid operation, and "3,000" is no number with '.' as separator.
// After a zero byte the amount still reads as 3000, but the comma behind it keeps the text from
// being written.
const std::vector<FailureCase> kFailureCases = {
    {"YearTrailingBlank", With([](Row& r) { r.year = "1998 "; }), kFine, kConvert,
     Sjis("'1998 ' は整数ではありません")},
    {"YearEmpty", With([](Row& r) { r.year = ""; }), kFine, kConvert,
     Sjis("'' は整数ではありません")},
    {"DayNoNumber", With([](Row& r) { r.day = "x"; }), kFine, kConvert,
     Sjis("'x' は整数ではありません")},
    {"VolumeZero", With([](Row& r) { r.fuel_volume = " 0.00"; }), kFine, typeid(EZeroDivide),
     Sjis("0 による浮動小数点数除算")},
    {"VolumeAndAmountZero", With([](Row& r) {
         r.fuel_volume = " 0.00";
         r.amount = "0";
     }),
     kFine, typeid(EInvalidOp), Sjis("不正な浮動小数点数演算命令")},
    {"AmountWithThousandsSeparator", With([](Row& r) { r.amount = "3,000"; }), kFine, kConvert,
     Sjis("'3,000' は浮動小数点数ではありません")},
    {"VolumeNoNumber", With([](Row& r) { r.fuel_volume = ""; }), kFine, kConvert,
     Sjis("'' は浮動小数点数ではありません")},
    {"UnitPriceBeyondInt32", With([](Row& r) {
         // 3000000000 per unit lies beyond the int32 range even after the tax division, so making
         // the price an integer fails.
         r.amount = "3000000000";
         r.fuel_volume = "  1.00";
     }),
     kFine, typeid(EInvalidOp), Sjis("不正な浮動小数点数演算命令")},
    {"WeatherWithComma", Row{}, Sjis("晴れ,曇り"), kConvert, Unsavable(Sjis("晴れ,曇り"))},
    {"WeatherWithLineEnd", Row{}, Sjis("晴れ\r\n"), kConvert, Unsavable(Sjis("晴れ\r\n"))},
    {"GasNameWithLineFeed", With([](Row& r) { r.gas_name = "A\nB"; }), kFine, kConvert,
     Unsavable("A\nB")},
    {"GasNameWithComma", With([](Row& r) { r.gas_name = "A,B"; }), kFine, kConvert,
     Unsavable("A,B")},
    {"FuelKindWithCarriageReturn", With([](Row& r) { r.fuel_kind = "A\r"; }), kFine, kConvert,
     Unsavable("A\r")},
    {"AmountWithCommaAfterZeroByte", With([](Row& r) { r.amount = std::string("3000\0,5", 7); }),
     kFine, kConvert, Unsavable(std::string("3000\0,5", 7))},
};

INSTANTIATE_TEST_SUITE_P(Rows, WriteFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The typed UTF-8 text becomes Shift-JIS, and empty stays empty. A character with no Shift-JIS
// form raises EConvertError instead of being replaced.
TEST(WeatherText, IsTheShiftJisOfTheTypedText) {
    EXPECT_EQ(WeatherText("晴れ"), Sjis("晴れ"));
    EXPECT_EQ(WeatherText(""), "");
    try {
        WeatherText("晴れ\xF0\x9F\x8C\x9E");  // a sun emoji
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), Sjis("天気に Shift-JIS で表せない文字があります"));
    }
}

// The sample log, read and converted with the fallback day names.
TEST_F(WriterTest, ConvertsTheSampleLog) {
    // Discards the cells, since only the state the reader fills matters here.
    class IgnoredGrid : public CellSink {
        void SetCell(int, int, const std::string&) override {}
        void SetRowCount(int) override {}
    } grid;
    // Gas names are loaded into the state before the log is read, so the reader and writer see
    // them in the same state.
    ReadGasNames(ROZUDUZOD_EXAMPLES_DIR "/gas.dat", state_.GasNames);
    ReadSourceLog(ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", state_, grid, LocaleValues{});
    const std::string path = dir_.PathOf("Diraz00.dat");
    WriteConvertedLog(path, state_, WeatherText("晴れ"), LocaleValues{});
    EXPECT_EQ(testing::ReadBytes(path),
              testing::ReadBytes(ROZUDUZOD_EXAMPLES_DIR "/Diraz00.expected.dat"));
}

}  // namespace
}  // namespace rozuduzod
