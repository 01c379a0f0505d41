/*
 * Tests the helpers for Shift-JIS byte text: cutting from the right, padding numbers, folding
 * full-width characters to upper-case ASCII, trimming and reading integers with a default. Each
 * test walks a table of cases built with Sjis, and failures print the input as UTF-8.
 */
#include "core/text/util.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

// RightText counts bytes: a count of zero or less gives an empty text, and a count past the length
// gives the whole text.
TEST(RightTextTest, KeepsTheLastBytesOrNothing) {
    struct Case {
        std::string text;
        int32_t count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", 3, ""},
        {"12345", 2, "45"},
        {"12", 5, "12"},
        {"123", 3, "123"},
        {"123", 0, ""},
        {"123", -1, ""},
        {"123", std::numeric_limits<int32_t>::max(), "123"},
        // The cut counts bytes and may split a double-byte character.
        {"\x82\x50\x82\x51", 3, "\x50\x82\x51"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RightText(c.text, c.count), c.expected) << c.text << " " << c.count;
    }
}

// Pads on the left with the first byte of pad_text, or a space when it is empty, and cuts from the
// left when too wide: -5 at width 4 gives "00-5", and at width 1 just "5".
TEST(PadNumberTest, FillsOnTheLeftOrCutsFromTheLeft) {
    struct Case {
        int32_t number;
        int32_t width;
        std::string pad_text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {7, 3, "0", "007"},
        {1997, 4, "0", "1997"},
        {12345, 4, "0", "2345"},
        {0, 2, "0", "00"},
        {5, 0, "0", ""},
        {5, -2, "0", ""},
        {5, 3, "", "  5"},
        {5, 3, "xy", "xx5"},
        {-5, 4, "0", "00-5"},
        {-5, 1, "0", "5"},
        {std::numeric_limits<int32_t>::min(), 11, "0", "-2147483648"},
        {std::numeric_limits<int32_t>::min(), 12, "0", "0-2147483648"},
        // Only the lead byte of a double-byte pad text is used (the second 0x82 is written \202, as
        // a hex escape would take the 5 after it as one of its digits).
        {5, 3, Sjis("０"), "\x82\2025"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadNumber(c.number, c.width, c.pad_text), c.expected)
            << c.number << " width " << c.width;
    }
}

// The two texts line up character for character: ‘’′ all fold to ', “”″ to ", 〓 to =, ￥ to 0x5C,
// and full-width lower case to upper case.
TEST(HalfWidthUpperTest, FoldsEveryFullWidthCharacterOfTheTable) {
    const std::string full_width = Sjis(
        "　，．：；？！＾／～｜‘’′“”″（）［］｛｝＋－＝〓＜＞￥＄％＃＆＊＠"
        "０１２３４５６７８９"
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ");
    const std::string half_width =
        " ,.:;?!^/~|'''\"\"\"()[]{}+-==<>\\$%#&*@"
        "0123456789"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(HalfWidthUpper(full_width), half_width);
}

// Tries every lead byte with every trail byte from 0x40 to 0xFC. 98 is the size of the previous
// test's table (36 signs, 10 digits, 26 and 26 letters), so any code folded outside it changes the
// count.
TEST(HalfWidthUpperTest, FoldsNoOtherDoubleByteCode) {
    int folded_codes = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
            if (IsLeadByte(static_cast<unsigned char>(lead)) && HalfWidthUpper(code) != code) {
                ++folded_codes;
            }
        }
    }
    EXPECT_EQ(folded_codes, 98);
}

TEST(HalfWidthUpperTest, MapsSingleBytesAndLeavesOtherCharacters) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"abcXYZ", "ABCXYZ"},
        {Sjis("ａｂｃ１２３"), "ABC123"},
        {Sjis("１９９７／０４／０１"), "1997/04/01"},
        {Sjis("（＋）"), "(+)"},
        {Sjis("＜＞"), "<>"},
        {Sjis("〓"), "="},
        {Sjis("￥"), "\x5C"},
        {Sjis("ｱ"), "\xB1"},
        {Sjis("ア日＿＼ー、。・｀‐￠￡"), Sjis("ア日＿＼ー、。・｀‐￠￡")},
        // The second byte of a pair is never a character of its own.
        {"\x82\x61", "B"},
        {"\x83\x61", "\x83\x61"},
        // A lead byte without a partner stays as it is.
        {"a\x82", "A\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HalfWidthUpper(c.text), c.expected) << ShiftJisToUtf8(c.text);
    }
}

// Only bytes up to 0x20 are trimmed, from both ends: 0x7F stays, and so does the full-width space
// 0x81 0x40.
TEST(TrimTextTest, RemovesControlBytesAndBlanksOnly) {
    EXPECT_EQ(TrimText(std::string("\0\t 12 \r\n", 8)), "12");
    EXPECT_EQ(TrimText(" \x7F "), "\x7F");
    EXPECT_EQ(TrimText("   "), "");
    EXPECT_EQ(TrimText(Sjis("　1　")), Sjis("　1　"));
}

struct IntCase {
    std::string text;
    int32_t expected;
};

void ExpectIntegers(const std::vector<IntCase>& cases, int32_t default_value) {
    for (const IntCase& c : cases) {
        EXPECT_EQ(TextToIntDef(c.text, default_value), c.expected) << ShiftJisToUtf8(c.text);
    }
}

// Blanks around the number are trimmed and full-width digits and signs are read. A full-width
// space before the number is accepted, but one after it gives the default, and "ー" is no minus.
// With default 0, these cases cannot tell a failure from a read zero.
TEST(TextToIntDefTest, ReadsHalfAndFullWidthDecimals) {
    ExpectIntegers(
        {
            {"", 0},
            {"   ", 0},
            {" 12 ", 12},
            {"\t12\r\n", 12},
            {Sjis("１２"), 12},
            {Sjis("－１２"), -12},
            {Sjis("＋１２"), 12},
            {Sjis("　１２"), 12},
            {Sjis("１２　"), 0},
            {"12a", 0},
            {"1.5", 0},
            {"1,000", 0},
            {Sjis("１，０００"), 0},
            {"- 7", 0},
            {"+-5", 0},
            {Sjis("ー１"), 0},
            {"0012", 12},
            {"-0", 0},
        },
        0);
}

// A leading $ or ＄ reads hexadecimal as 32 bits, so $FFFFFFFF wraps to -1. Leading zeros may run
// past 8 digits, but a ninth significant digit gives the default.
TEST(TextToIntDefTest, ReadsHexadecimals) {
    ExpectIntegers(
        {
            {"$1F", 31},
            {Sjis("＄１ｆ"), 31},
            {"$", 0},
            {"-$1", 0},
            {"$FFFFFFFF", -1},
            {"$80000000", std::numeric_limits<int32_t>::min()},
            {"$000000001", 1},
            {"$100000000", 0},
        },
        0);
}

// In decimal both -2147483648 and 2147483648 give the default, although $80000000 reaches the
// int32 minimum.
TEST(TextToIntDefTest, KeepsToTheIntegerLimits) {
    ExpectIntegers(
        {
            {"2147483647", 2147483647},
            {"2147483648", 0},
            {"-2147483647", -2147483647},
            {"-2147483648", 0},
        },
        0);
}

// With 99 as default a failure shows: reading stops at a zero byte, so "12\0X" gives 12, while a
// lone lead byte after a digit fails the whole text.
TEST(TextToIntDefTest, GivesTheDefaultForWhatItCannotRead) {
    ExpectIntegers(
        {
            {"x", 99},
            {std::string("12\0X", 4), 12},
            {"1\x82", 99},
            {"7", 7},
        },
        99);
}

}  // namespace
}  // namespace rozuduzod
