/*
 * The tests cover three things: the TextTable grid of texts, the fuel kind names, and reading the
 * gas station list. TextTable cells are addressed by column and row, both counted from 1. Cells
 * start empty, and any cell outside the table throws std::out_of_range through both the const and
 * the non-const At. ReadGasNames fills a fixed array of kGasNameCount names from the leading lines
 * of a file and leaves the array untouched when the file is missing. ReadDefaultGasNames reads
 * gas.dat from the current directory and reports whether it did; CurrentDirectory moves the
 * process there for the length of one case.
 */
#include "core/log/fuel_log.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

// The refusals in the next test put the bounds at columns 1..9 and rows 1..1000, which is why (9,
// 1000) is the last cell written below.
TEST(TextTable, CellsAreEmptyAtStartAndDistinct) {
    TextTable table;
    for (int row = 1; row <= TextTable::kRows; ++row) {
        for (int column = 1; column <= TextTable::kColumns; ++column) {
            ASSERT_TRUE(table.At(column, row).empty()) << column << ", " << row;
        }
    }
    // Writes go through the non-const At and reads through the const one, so both overloads must
    // address the same cell. At(2, 1) staying empty shows that neighbouring cells are distinct.
    table.At(1, 1) = "first";
    table.At(9, 1) = "end of row 1";
    table.At(1, 2) = "row 2";
    table.At(9, 1000) = "last";
    const TextTable& read_only = table;
    EXPECT_EQ(read_only.At(1, 1), "first");
    EXPECT_EQ(read_only.At(9, 1), "end of row 1");
    EXPECT_EQ(read_only.At(1, 2), "row 2");
    EXPECT_EQ(read_only.At(9, 1000), "last");
    EXPECT_TRUE(read_only.At(2, 1).empty());
}

TEST(TextTable, RefusesCellsOutsideTheTable) {
    TextTable table;
    const TextTable& read_only = table;
    // Each pair lies just outside one bound: column 0 or 10, row 0 or 1001. The last pair is
    // negative in both.
    for (auto [column, row] : {
             std::pair{0, 1},
             {10, 1},
             {1, 0},
             {1, 1001},
             {-1, -1},
         }) {
        EXPECT_THROW(table.At(column, row), std::out_of_range) << column << ", " << row;
        EXPECT_THROW(read_only.At(column, row), std::out_of_range) << column << ", " << row;
    }
}

// The names are Shift-JIS byte strings, so they are compared with Sjis conversions of the source
// text, and the first with its bytes written out.
TEST(FuelKindNames, AreTheThreeKindsInShiftJis) {
    EXPECT_EQ(FuelKindNames()[0], "\x83\x8C\x83\x4D\x83\x85\x83\x89\x81\x5B");  // レギュラー
    EXPECT_EQ(FuelKindNames()[1], Sjis("ハイオク"));
    EXPECT_EQ(FuelKindNames()[2], Sjis("軽油"));
}

struct GasListCase {
    const char* name;
    std::string bytes;
    std::array<std::string, kGasNameCount> expected;
};

void PrintTo(const GasListCase& test_case, std::ostream* out) { *out << test_case.name; }

class GasListTest : public ::testing::TestWithParam<GasListCase> {};

// Every name is set to "before" first. The Empty case expects all-empty names, which shows that
// every slot is overwritten, even where the file has fewer lines.
TEST_P(GasListTest, TakesTheFirstTenLinesUnchanged) {
    testing::ScratchDirectory dir;
    std::array<std::string, kGasNameCount> names;
    names.fill("before");
    ReadGasNames(dir.Write("gas.dat", GetParam().bytes), names);
    EXPECT_EQ(names, GetParam().expected);
}

// Builds twelve lines, "Gas1" to "Gas12", each followed by line_end. The cases expect only Gas1 to
// Gas10, which puts kGasNameCount at ten.
std::string Twelve(const char* line_end) {
    std::string bytes;
    for (int k = 1; k <= 12; ++k) {
        bytes += "Gas" + std::to_string(k) + line_end;
    }
    return bytes;
}

// A multibyte Shift-JIS name, so the reader is seen to keep such bytes unchanged.
const std::string kCentral = Sjis("中央通り");

// Before a letter, the bytes 0x1A and 0x40 are written \032 and \100: a hex escape would read the
// letter as one of its digits.
const std::vector<GasListCase> kGasListCases = {
    {"Empty", "", {}},
    {"ThreeLines", kCentral + "\r\nEast\r\nWest\r\n", {kCentral, "East", "West"}},
    {"ThreeLinesLastWithoutLineEnd", "A\r\nB\r\nC", {"A", "B", "C"}},
    {"TwelveLines",
     Twelve("\r\n"),
     {"Gas1", "Gas2", "Gas3", "Gas4", "Gas5", "Gas6", "Gas7", "Gas8", "Gas9", "Gas10"}},
    {"LoneCarriageReturns",
     Twelve("\r"),
     {"Gas1", "Gas2", "Gas3", "Gas4", "Gas5", "Gas6", "Gas7", "Gas8", "Gas9", "Gas10"}},
    {"BlanksKept", "  A B  \r\n\r\n\x81\100C\r\n", {"  A B  ", "", "\x81\100C"}},
    {"LineFeedsOnly", "A\nB\nC\n", {"A\nB\nC\n"}},
    {"LineFeedsUpToCtrlZ", "A\nB\x1A\nC\r\n", {"A\nB"}},
    {"CtrlZAfterSecondLine", "A\r\nB\r\n\032C\r\nD\r\n", {"A", "B"}},
};

// The cases show the line rules. CR LF and a lone CR end a line, but a lone LF does not, so
// "A\nB\nC\n" becomes one name. Blanks and empty lines are kept. A Ctrl-Z byte ends the data, even
// in the middle of a line.
INSTANTIATE_TEST_SUITE_P(Files, GasListTest, ::testing::ValuesIn(kGasListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file throws EInOutError with kFileNotFound, and no name has been touched by then, so
// all of them stay "kept".
TEST(GasList, MissingFileKeepsTheNames) {
    testing::ScratchDirectory dir;
    std::array<std::string, kGasNameCount> names;
    names.fill("kept");
    try {
        ReadGasNames(dir.PathOf("gas.dat"), names);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Code(), io_code::kFileNotFound);
        EXPECT_EQ(error.Message(), Sjis("ﾌｧｲﾙが見つかりません"));
    }
    for (const std::string& name : names) {
        EXPECT_EQ(name, "kept");
    }
}

// Runs in the directory while it lives, as the programs run where the user's lists are.
class CurrentDirectory {
  public:
    // Saves the current path before changing it, and the destructor restores it. Copying is
    // deleted because a copy would restore the path a second time.
    explicit CurrentDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() { std::filesystem::current_path(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

// ReadDefaultGasNames returns true only when gas.dat is a regular file, and only then are the
// names replaced. The two-line file leaves names[2] empty, while a missing name or a folder leaves
// every name "kept".
TEST(DefaultGasList, IsReadOnlyFromARegularFileInTheCurrentDirectory) {
    enum class Stands { kNothing, kFile, kFolder };
    struct Case {
        const char* what;
        Stands stands;
        bool read;
        std::string first_name;
    };
    const std::vector<Case> cases = {
        {"no gas.dat", Stands::kNothing, false, "kept"},
        {"a file", Stands::kFile, true, kCentral},
        {"a folder named gas.dat", Stands::kFolder, false, "kept"},
    };
    for (const Case& c : cases) {
        // `inside` is declared after `dir`, so it is destroyed first. The process therefore leaves
        // the scratch directory before that directory is removed.
        testing::ScratchDirectory dir;
        if (c.stands == Stands::kFile) {
            dir.Write("gas.dat", kCentral + "\r\nEast\r\n");
        } else if (c.stands == Stands::kFolder) {
            std::filesystem::create_directory(dir.PathOf("gas.dat"));
        }
        // PathOf("") names the scratch directory itself.
        const CurrentDirectory inside(dir.PathOf(""));
        std::array<std::string, kGasNameCount> names;
        names.fill("kept");
        EXPECT_EQ(ReadDefaultGasNames(names), c.read) << c.what;
        EXPECT_EQ(names[0], c.first_name) << c.what;
        EXPECT_EQ(names[2], c.read ? "" : "kept") << c.what;
    }
}

}  // namespace
}  // namespace rozuduzod
