/*
 * Tests TextLines, which splits bytes into lines at CR or CR LF, keeps a lone LF inside the line
 * and stops at the first 0x1A byte. ReadAllLines drains a reader and checks how it behaves once it
 * is at its end.
 */
#include "core/text/text_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rozuduzod {
namespace {

// AtEnd is checked before each ReadLine, so bytes that end with a line end, as "a\r\n", give one
// line and no trailing empty one.
std::vector<std::string> ReadAllLines(std::string_view bytes) {
    TextLines lines(bytes);
    std::vector<std::string> read;
    while (!lines.AtEnd()) {
        read.emplace_back(lines.ReadLine());
    }
    EXPECT_EQ(lines.ReadLine(), "") << "reading at the end gives an empty text";
    EXPECT_TRUE(lines.AtEnd());
    return read;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Only the name is printed, as the bytes may hold control bytes or the 200000-byte line.
void PrintTo(const ReadCase& test_case, std::ostream* out) { *out << test_case.name; }

class ReadLinesTest : public ::testing::TestWithParam<ReadCase> {};

// Traced: "a\r\r\n" gives "a" and "" because the lone CR ends "a" and the CR LF ends an empty
// line.
TEST_P(ReadLinesTest, SplitsAtCrOrCrLfAndStopsAtCtrlZ) {
    EXPECT_EQ(ReadAllLines(GetParam().bytes), GetParam().lines);
}

const std::string kLongLine(200000, 'y');

// A byte 0x1A is written \032 here, so that the letters after it are not read as hex digits.
const std::vector<ReadCase> kReadCases = {
    {"Cr", "a\rb\r", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LfOnlyIsOneLine", "a\nb\n", {"a\nb\n"}},
    {"Mixed", "a\r\nb\rc\nd\r\n", {"a", "b", "c\nd"}},
    {"LfBeforeCrStaysInLine", "a\n\rb", {"a\n", "b"}},
    {"CrThenCrLfIsEmptyLine", "a\r\r\n", {"a", ""}},
    {"CtrlZInsideLine", "ab\032cd\r\nef\r\n", {"ab"}},
    {"CtrlZFirstByte", "\032abc\r\n", {}},
    {"CtrlZAfterLineEnd", "a\r\n\032", {"a"}},
    {"LastLineWithoutLineEnd", "a\r\nb", {"a", "b"}},
    {"FinalLineEndAddsNoLine", "a\r\n", {"a"}},
    {"ExtraLineEndAddsEmptyLine", "a\r\n\r\n", {"a", ""}},
    {"OnlyLineEnd", "\r\n", {""}},
    {"EmptyFile", "", {}},
    {"NulBytesKept", std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), {"\0", 1}}},
    {"LongLine", kLongLine + "\r\nz\r\n", {kLongLine, "z"}},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadLinesTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rozuduzod
