/*
 * These tests check the source log reader. It parses nine-line records into the rows of
 * FuelLogState::LogTable and sets LogCount. It passes every cell text and the new row count to a
 * CellSink, which RecordingSink stands in for. Column 0 holds the row number. Columns 1–3 and 8
 * hold their lines as read. Column 4 holds the distance with one decimal and column 5 the volume
 * with two, both padded to width six. Columns 6 and 7 hold the gas name and fuel kind looked up by
 * number, and column 9 holds the economy, distance divided by volume, with two decimals.
 * ReaderTest fills rows 1–4 with "old" first, so each test sees which cells a read replaces and
 * which it leaves. An error stops the read with the failing record counted and its unread cells
 * empty.
 */
#include "core/log/log_reader.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

// The grid as the window keeps it: every cell text set, and the rows shown.
class RecordingSink : public CellSink {
  public:
    // Keyed by (column, row), so a later text for the same cell replaces the earlier one.
    void SetCell(int column, int row, const std::string& text) override {
        cells[{column, row}] = text;
    }
    void SetRowCount(int count) override { row_count = count; }

    // A cell never set reads as empty, just like a cell set to "".
    std::string Cell(int column, int row) const {
        auto found = cells.find({column, row});
        return found == cells.end() ? std::string() : found->second;
    }

    std::map<std::pair<int, int>, std::string> cells;
    int row_count = 100;  // the grid's rows after start-up
};

using Lines = std::vector<std::string>;
// Texts of grid columns 0..9 of a row, which the table holds in columns 1..9.
using RowTexts = std::vector<std::string>;

// line_end follows every line, the last one included.
std::string Join(const Lines& lines, const std::string& line_end) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + line_end;
    }
    return bytes;
}

const std::string kRegular = Sjis("レギュラー");
const std::string kHighOctane = Sjis("ハイオク");
const std::string kDiesel = Sjis("軽油");
const std::string kCentral = Sjis("中央通り");

// Two records in their nine lines, and the rows they give.
const Lines kRecord1 = {"1998", "5", "17", "350.5", "30", "1", "1", "3000", "11.7"};
const Lines kRecord2 = {"1997", "03", "31", " 412 ", "25.004", "2", "2", "2575", "16.5"};
// Gas index 1 gives GasNames[0] (kCentral), and fuel kind 1 gives kRegular. The economy is 350.5 /
// 30 = 11.683…, shown as "11.68".
const RowTexts kRow1 = {"1",      "1998",   "5",      "17",   " 350.5",
                        " 30.00", kCentral, kRegular, "3000", "11.68"};
// " 412 " becomes " 412.0", and 25.004 becomes " 25.00". Gas index 2 gives "East" and fuel kind 2
// gives kHighOctane. The economy is 412 / 25.00 = 16.48.
const RowTexts kRow2 = {"2",      "1997", "03",        "31",   " 412.0",
                        " 25.00", "East", kHighOctane, "2575", "16.48"};
const RowTexts kOldRow = {"old", "old", "old", "old", "old", "old", "old", "old", "old", "old"};

Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Record 1 with some of its lines (1..9) replaced.
Lines Record1With(const std::vector<std::pair<int, std::string>>& changes) {
    Lines lines = kRecord1;
    for (const auto& [position, text] : changes) {
        lines[static_cast<size_t>(position - 1)] = text;
    }
    return lines;
}

// A started row: its number, the given texts from column 1 on, the rest empty.
RowTexts Started(int number, std::initializer_list<std::string> texts) {
    // resize(10) pads with empty strings, which match cells that were never set or were cleared.
    RowTexts row = {std::to_string(number)};
    row.insert(row.end(), texts);
    row.resize(10);
    return row;
}

// Rows of an earlier file stand in rows 1..4, to see which cells a read replaces.
constexpr int kEarlierRows = 4;

class ReaderTest : public ::testing::Test {
  protected:
    // Gas names 5–9 are empty and the tenth is "Tenth", so the cases can reach an empty name and
    // the last index. Column 0 is set "old" only in the grid, since the table starts at column 1.
    ReaderTest() {
        state_.GasNames = {kCentral, "East", "West", "North", "", "", "", "", "", "Tenth"};
        state_.LogCount = kEarlierRows;
        for (int row = 1; row <= kEarlierRows; ++row) {
            for (int column = 0; column <= 9; ++column) {
                grid_.SetCell(column, row, "old");
                if (column > 0) {
                    state_.LogTable.At(column, row) = "old";
                }
            }
        }
        // The grid's row count is one more than the record count, as after a read of four records.
        grid_.SetRowCount(kEarlierRows + 1);
    }

    // Every call rewrites the same Ruviz.dat, so a second read in one test replaces the first
    // file.
    void Read(const std::string& bytes, const LocaleValues& locale = LocaleValues{}) {
        ReadSourceLog(dir_.Write("Ruviz.dat", bytes), state_, grid_, locale);
    }

    // Reads the bytes expecting an error; its message, or "" without one.
    std::string ReadFailing(const std::string& bytes, std::type_index expected_type) {
        // The base Exception is caught and its dynamic type compared exactly, so a subclass of the
        // expected type would also fail.
        try {
            Read(bytes);
        } catch (const Exception& error) {
            EXPECT_EQ(std::type_index(typeid(error)), expected_type);
            return error.Message();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    // The row as the grid shows it, checked to be what the table holds.
    RowTexts Row(int row) const {
        // Column 0 is checked only in the grid. Columns 1–9 must match the table too.
        RowTexts texts = {grid_.Cell(0, row)};
        for (int column = 1; column <= 9; ++column) {
            texts.push_back(grid_.Cell(column, row));
            EXPECT_EQ(state_.LogTable.At(column, row), texts.back())
                << "column " << column << ", row " << row;
        }
        return texts;
    }

    void ExpectEarlierRowsFrom(int first_row) const {
        for (int row = first_row; row <= kEarlierRows; ++row) {
            EXPECT_EQ(Row(row), kOldRow) << "row " << row;
        }
    }

    testing::ScratchDirectory dir_;
    FuelLogState state_;
    RecordingSink grid_;
};

struct FileShapeCase {
    const char* name;
    std::string bytes;
    std::vector<RowTexts> rows;  // rows 1..LogCount
    int row_count;
};

void PrintTo(const FileShapeCase& test_case, std::ostream* out) { *out << test_case.name; }

class FileShapeTest : public ReaderTest, public ::testing::WithParamInterface<FileShapeCase> {};

// Rows past LogCount must still hold "old": a read writes only the rows it fills.
TEST_P(FileShapeTest, FillsRowsRecordByRecord) {
    const FileShapeCase& shape = GetParam();
    Read(shape.bytes);
    ASSERT_EQ(state_.LogCount, static_cast<int>(shape.rows.size()));
    EXPECT_EQ(grid_.row_count, shape.row_count);
    for (int row = 1; row <= state_.LogCount; ++row) {
        EXPECT_EQ(Row(row), shape.rows[static_cast<size_t>(row - 1)]) << "row " << row;
    }
    ExpectEarlierRowsFrom(state_.LogCount + 1);
}

const std::string kTwoRecordsCrLf = Join(Concat({kRecord1, kRecord2}), "\r\n");

// A Ctrl-Z at the start leaves no records, and the row count stays as it was. A lone CR works like
// CR LF, and a missing final line end changes nothing. An extra empty line starts record 3 with an
// empty year. With LF only, the whole file is one line stored raw in column 1. A record that ends
// early, or is cut inside a line by Ctrl-Z, shows only the values it reached.
const std::vector<FileShapeCase> kFileShapeCases = {
    {"Empty", "", {}, kEarlierRows + 1},
    {"CtrlZFirst", "\x1A" + kTwoRecordsCrLf, {}, kEarlierRows + 1},
    {"CrLf", kTwoRecordsCrLf, {kRow1, kRow2}, 3},
    {"CrOnly", Join(Concat({kRecord1, kRecord2}), "\r"), {kRow1, kRow2}, 3},
    {"EighteenLinesWithoutFinalLineEnd",
     kTwoRecordsCrLf.substr(0, kTwoRecordsCrLf.size() - 2),
     {kRow1, kRow2},
     3},
    {"EmptyLastLine", kTwoRecordsCrLf + "\r\n", {kRow1, kRow2, Started(3, {""})}, 4},
    {"LineFeedsOnly", Join(kRecord1, "\n"), {Started(1, {Join(kRecord1, "\n")})}, 2},
    {"EndsAfterLineFiveOfRecordTwo",
     Join(Concat({kRecord1, Lines(kRecord2.begin(), kRecord2.begin() + 5)}), "\r\n"),
     {kRow1, Started(2, {"1997", "03", "31", " 412.0", " 25.00"})},
     3},
    // 0x1A is written \032: a hex escape would take the 3 after it as one of its digits.
    {"CtrlZInsideLineTwoOfRecordTwo",
     Join(kRecord1, "\r\n") + "1997\r\n0\0323\r\n31\r\n",
     {kRow1, Started(2, {"1997", "0"})},
     3},
};

INSTANTIATE_TEST_SUITE_P(Files, FileShapeTest, ::testing::ValuesIn(kFileShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;    // lines of record 1 replaced
    std::vector<std::pair<int, std::string>> columns;  // texts expected in these columns
};

void PrintTo(const ValueCase& test_case, std::ostream* out) { *out << test_case.name; }

class ValueTest : public ReaderTest, public ::testing::WithParamInterface<ValueCase> {};

// Only record 1 is read, and only the columns a case names are compared.
TEST_P(ValueTest, StoresTheConvertedValue) {
    Read(Join(Record1With(GetParam().lines), "\r\n"));
    ASSERT_EQ(state_.LogCount, 1);
    const RowTexts row = Row(1);
    for (const auto& [column, text] : GetParam().columns) {
        EXPECT_EQ(row[static_cast<size_t>(column)], text) << "column " << column;
    }
}

const std::vector<ValueCase> kValueCases = {
    {"RawLinesAsRead",
     {{1, " 98 "}, {2, "x"}, {3, ""}, {8, "3,000"}},
     {{1, " 98 "}, {2, "x"}, {3, ""}, {8, "3,000"}}},
    {"SpacesAroundNumbers", {{4, " 35.2 "}, {5, "  7 "}}, {{4, "  35.2"}, {5, "  7.00"}}},
    {"RoundedBeforeTheEconomy",
     {{4, "99.96"}, {5, "10.004"}},
     {{4, " 100.0"}, {5, " 10.00"}, {9, "10.00"}}},
    {"WideValuesAreNotCut",
     {{4, "12345.67"}, {5, "1e-2"}},
     {{4, "12345.7"}, {5, "  0.01"}, {9, "1234570.00"}}},
    {"GasIndexWithLeadingBlank", {{6, " 3"}}, {{6, "West"}}},
    {"GasIndexWithPlus", {{6, "+3"}}, {{6, "West"}}},
    {"GasIndexWithLeadingZero", {{6, "03"}}, {{6, "West"}}},
    {"GasIndexInHex", {{6, "$A"}}, {{6, "Tenth"}}},
    {"GasIndexOfAnEmptyName", {{6, "5"}}, {{6, ""}}},
    {"GasIndexZero", {{6, "0"}}, {{6, ""}}},
    {"GasIndexEleven", {{6, "11"}}, {{6, ""}}},
    {"GasIndexNegative", {{6, "-1"}}, {{6, ""}}},
    {"FuelKindHighOctane", {{7, "2"}}, {{7, kHighOctane}}},
    {"FuelKindDiesel", {{7, "3"}}, {{7, kDiesel}}},
    {"FuelKindFour", {{7, "4"}}, {{7, ""}}},
    {"FuelKindZero", {{7, "0"}}, {{7, ""}}},
    {"FuelKindHuge", {{7, "$FFFFFFFF"}}, {{7, ""}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, ValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;  // lines of record 1 replaced
    std::type_index type;
    std::string message;
    int failing_column;
};

bool IsReplaced(const std::vector<std::pair<int, std::string>>& lines, int position) {
    return std::ranges::any_of(lines, [&](const auto& line) { return line.first == position; });
}

void PrintTo(const ErrorCase& test_case, std::ostream* out) { *out << test_case.name; }

class ErrorTest : public ReaderTest, public ::testing::WithParamInterface<ErrorCase> {};

// The record counts, its cells before the failing one hold their new texts and the others are
// empty, not the earlier file's.
TEST_P(ErrorTest, StopsAtTheFailingLine) {
    // Record 2 is never reached, yet the row count is 2, one past the single record. Lines the
    // case replaced are skipped in the column check, since their texts differ from kRow1.
    const ErrorCase& failure = GetParam();
    EXPECT_EQ(
        ReadFailing(Join(Concat({Record1With(failure.lines), kRecord2}), "\r\n"), failure.type),
        failure.message);
    ASSERT_EQ(state_.LogCount, 1);
    EXPECT_EQ(grid_.row_count, 2);
    const RowTexts row = Row(1);
    for (int column = 0; column < failure.failing_column; ++column) {
        if (!IsReplaced(failure.lines, column)) {
            EXPECT_EQ(row[static_cast<size_t>(column)], kRow1[static_cast<size_t>(column)])
                << "column " << column;
        }
    }
    // Cells from the failing column on are empty, not "old", so the failing row is cleared before
    // it is filled.
    for (int column = failure.failing_column; column <= 9; ++column) {
        EXPECT_EQ(row[static_cast<size_t>(column)], "") << "column " << column;
    }
    ExpectEarlierRowsFrom(2);
}

const std::type_index kConvert = typeid(EConvertError);

std::string NotDecimal(const std::string& text) {
    return Sjis("'") + text + Sjis("' は浮動小数点数ではありません");
}
std::string NotInteger(const std::string& text) {
    return Sjis("'") + text + Sjis("' は整数ではありません");
}

// Blanks around a decimal are accepted, but a comma, full-width digits or a tab are not. A gas
// index may start with a blank but not end with one. A volume of 0.004 rounds to 0.00, so 350.5 /
// 0 raises EZeroDivide. Distance 0.04 rounds to 0.0, so 0.0 / 0 raises EInvalidOp. Both fail at
// column 9, after columns 4–8 are filled.
const std::vector<ErrorCase> kErrorCases = {
    {"DistanceWithComma", {{4, "35,2"}}, kConvert, NotDecimal("35,2"), 4},
    {"DistanceFullWidth", {{4, Sjis("３５")}}, kConvert, NotDecimal(Sjis("３５")), 4},
    {"DistanceAfterTab", {{4, "\t35"}}, kConvert, NotDecimal("\t35"), 4},
    {"VolumeEmpty", {{5, ""}}, kConvert, NotDecimal(""), 5},
    {"VolumeBlanks", {{5, "  "}}, kConvert, NotDecimal("  "), 5},
    {"GasIndexTrailingBlank", {{6, "3 "}}, kConvert, NotInteger("3 "), 6},
    {"GasIndexDecimal", {{6, "3.0"}}, kConvert, NotInteger("3.0"), 6},
    {"FuelKindEmpty", {{7, ""}}, kConvert, NotInteger(""), 7},
    {"FuelKindWord", {{7, Sjis("ハイオク")}}, kConvert, NotInteger(Sjis("ハイオク")), 7},
    {"VolumeRoundedToZero",
     {{5, "0.004"}},
     typeid(EZeroDivide),
     Sjis("0 による浮動小数点数除算"),
     9},
    {"DistanceAndVolumeZero",
     {{4, "0.04"}, {5, "0"}},
     typeid(EInvalidOp),
     Sjis("不正な浮動小数点数演算命令"),
     9},
};

INSTANTIATE_TEST_SUITE_P(Lines, ErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The row holds the rounded texts through column 8, and column 9 stays empty because the division
// failed.
TEST_F(ReaderTest, ZeroVolumeShowsTheRowUpToTheAmount) {
    ReadFailing(Join(Record1With({{4, "0.04"}, {5, "0"}}), "\r\n"), typeid(EInvalidOp));
    EXPECT_EQ(Row(1),
              Started(1, {"1998", "5", "17", "   0.0", "  0.00", kCentral, kRegular, "3000"}));
}

// The locale's separator is used both to parse and to format. Under the same locale, record 1's
// "350.5" with a point is refused.
TEST_F(ReaderTest, UsesTheLocaleDecimalSeparator) {
    LocaleValues locale;
    locale.decimal_separator = ',';
    Read(Join(Record1With({{4, "350,5"}, {5, " 30 "}}), "\r\n"), locale);
    const RowTexts row = Row(1);
    EXPECT_EQ(row[4], " 350,5");
    EXPECT_EQ(row[5], " 30,00");
    EXPECT_EQ(row[9], "11,68");
    EXPECT_THROW(Read(Join(kRecord1, "\r\n"), locale), EConvertError);  // "350.5"
}

// Each record is record 1 with its amount set to its own number, so row n's column 8 reads n.
std::string Records(int count) {
    std::string bytes;
    for (int record = 1; record <= count; ++record) {
        bytes += Join(Record1With({{8, std::to_string(record)}}), "\r\n");
    }
    return bytes;
}

// 1000 records is the most that is read whole, and the row count becomes 1001.
TEST_F(ReaderTest, ReadsAThousandRecords) {
    Read(Records(1000));
    EXPECT_EQ(state_.LogCount, 1000);
    EXPECT_EQ(grid_.row_count, 1001);
    EXPECT_EQ(Row(1000)[0], "1000");
    EXPECT_EQ(Row(1000)[8], "1000");
}

// The year line of record 1001 fails with EConvertError before anything is written to row 1001.
// Record 1000 stays complete, down to its economy.
TEST_F(ReaderTest, StopsBeforeRecordOneThousandAndOne) {
    EXPECT_EQ(ReadFailing(Records(1000) + "1998\r\n", kConvert),
              Sjis("ﾚｺｰﾄﾞ数が 1000 件を超えています"));
    EXPECT_EQ(state_.LogCount, 1000);
    EXPECT_EQ(grid_.row_count, 1001);
    EXPECT_EQ(Row(1000)[9], "11.68");
    EXPECT_FALSE(grid_.cells.contains({0, 1001}));
}

// The converter names the source log's line that holds the value at fault.
TEST(ReaderErrorLine, IsTheLineOfTheValueAtFault) {
    // ReadSourceLogBytes parses the bytes without a file, and NoCellSink shows nothing. Only the
    // error's source line matters here.
    const auto line_of_fault = [](const std::string& bytes) -> std::optional<int> {
        FuelLogState state;
        NoCellSink nothing_shown;
        try {
            ReadSourceLogBytes(bytes, state, nothing_shown, LocaleValues());
        } catch (const Exception& error) {
            return error.SourceLine();
        }
        return std::nullopt;
    };
    const auto log_with = [](std::vector<std::pair<int, std::string>> changes) {
        return Join(Concat({kRecord1, Record1With(changes)}), "\r\n");
    };
    EXPECT_EQ(line_of_fault(log_with({{4, "35,2"}})), 13);
    EXPECT_EQ(line_of_fault(log_with({{7, "x"}})), 16);
    EXPECT_EQ(line_of_fault(log_with({{5, "0.004"}})), 14) << "a zero volume for the economy";
    EXPECT_EQ(line_of_fault(log_with({{4, "1e4931"}, {5, "0.01"}})), 13)
        << "an economy beyond the range";
    EXPECT_EQ(line_of_fault(Records(1000) + "1998\r\n"), 9001);
    EXPECT_EQ(line_of_fault(log_with({})), std::nullopt);
}

// The second read replaces row 1 and sets the counts to 1 and 2. Rows 2 and 3 keep the first
// read's texts in both grid and table, including the number 3 in row 3.
TEST_F(ReaderTest, SecondOpenOfAShorterFileKeepsHiddenRows) {
    Read(Join(Concat({kRecord1, kRecord2, kRecord1}), "\r\n"));
    ASSERT_EQ(state_.LogCount, 3);
    Read(Join(kRecord2, "\r\n"));
    EXPECT_EQ(state_.LogCount, 1);
    EXPECT_EQ(grid_.row_count, 2);
    RowTexts renumbered = kRow2;
    renumbered[0] = "1";
    EXPECT_EQ(Row(1), renumbered);
    EXPECT_EQ(Row(2), kRow2);
    RowTexts third = kRow1;
    third[0] = "3";
    EXPECT_EQ(Row(3), third);
}

// A missing file throws before the grid is touched: cells and row count stay as shown. LogCount
// drops to 0, and Row(2) shows that the table still agrees with the grid.
TEST_F(ReaderTest, MissingFileLeavesTheGridAndEmptiesTheLog) {
    Read(kTwoRecordsCrLf);
    const RecordingSink shown = grid_;
    try {
        ReadSourceLog(dir_.PathOf("missing.dat"), state_, grid_, LocaleValues{});
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Code(), io_code::kFileNotFound);
        EXPECT_EQ(error.Message(), Sjis("ﾌｧｲﾙが見つかりません"));
    }
    EXPECT_EQ(state_.LogCount, 0);
    EXPECT_EQ(grid_.cells, shown.cells);
    EXPECT_EQ(grid_.row_count, shown.row_count);
    EXPECT_EQ(Row(2), kRow2);
}

// Both sample files come from ROZUDUZOD_EXAMPLES_DIR. The gas list is read first so that column 6
// has names to fill. All twelve rows must have every column from 1 to 9 filled.
TEST_F(ReaderTest, ReadsTheSampleLog) {
    ReadGasNames(ROZUDUZOD_EXAMPLES_DIR "/gas.dat", state_.GasNames);
    ReadSourceLog(ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", state_, grid_, LocaleValues{});
    EXPECT_EQ(state_.LogCount, 12);
    EXPECT_EQ(grid_.row_count, 13);
    for (int row = 1; row <= state_.LogCount; ++row) {
        for (int column = 1; column <= 9; ++column) {
            EXPECT_FALSE(Row(row)[static_cast<size_t>(column)].empty()) << column << ", " << row;
        }
    }
}

}  // namespace
}  // namespace rozuduzod
