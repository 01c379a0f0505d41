// Code page 932 by Windows' own tables, and the crossing between UTF-8 and UTF-16, as every
// system converts: bytes that are not Shift-JIS become U+FFFD each, characters that Shift-JIS
// lacks give nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "tests/support/printed_text.hpp"

namespace rozuduzod::system {
namespace {

using rozuduzod::testing::Literal;

TEST(WindowsCodePageTest, DecodesEveryByteOrReplacesIt) {
    struct Case {
        std::string shift_jis;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"Ruviz 1.5\r\n", "Ruviz 1.5\r\n"},
        {"\x82\xA0\x93\xFA", "あ日"},
        {"\xB1\xDF", "ｱﾟ"},                                 // half-width katakana
        {"\x5C\x7E", "\\~"},                                // ASCII kept as it is
        {"\x87\x40\xED\x40\xFA\x40", "①纊ⅰ"},               // the NEC and IBM rows
        {"\x81", "\xEF\xBF\xBD"},                           // a pair cut off
        {"a\x81 b", "a\xEF\xBF\xBD b"},                     // a lead byte before ASCII
        {"\x85\x40x", "\xEF\xBF\xBD@x"},                    // a pair that is no character
        {"\x82\xA0\x85\x40\x82\xA0", "あ\xEF\xBF\xBD@あ"},  // valid text around a fault
        {"\x80\xA0\xFD\xFE\xFF",                            // bytes that are no character
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftJisToUtf8(c.shift_jis), c.utf8) << Literal(c.shift_jis);
    }
}

TEST(WindowsCodePageTest, EncodesOnlyWhatShiftJisHolds) {
    struct Case {
        std::string utf8;
        std::optional<std::string> shift_jis;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"晴れ", "\x90\xB0\x82\xEA"},
        {"ｱ~\\", "\xB1~\\"},
        {"①", "\x87\x40"},
        {"¥", std::nullopt},       // no look-alike in its place
        {"😀", std::nullopt},       // beyond Shift-JIS
        {"\xFF", std::nullopt},    // not UTF-8
        {"\u0080", std::nullopt},  // passed through by Windows alone
        {"\uF8F0", std::nullopt},
        {"\xED\xA0\x80", std::nullopt},  // a surrogate's bytes
        {"\xC0\xAF", std::nullopt},      // an overlong form
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToShiftJis(c.utf8), c.shift_jis) << Literal(c.utf8);
    }
}

TEST(WideTextTest, EveryFileNameCrossesBothWays) {
    struct Case {
        std::wstring wide;
        std::string narrow;
    };
    const std::vector<Case> cases = {
        {L"", ""},
        {L"C:\\ログ フォルダ\\Ruviz.dat", "C:\\ログ フォルダ\\Ruviz.dat"},
        {L"\xD83D\xDE00", "😀"},  // a surrogate pair is one character
        {L"a\xD800"
         L"b",
         "a\xED\xA0\x80"
         "b"},                        // a lone high surrogate keeps its unit
        {L"\xDC00", "\xED\xB0\x80"},  // a lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows::NarrowFromWide(c.wide), c.narrow) << Literal(c.narrow);
        EXPECT_EQ(windows::WideFromNarrow(c.narrow), c.wide) << Literal(c.narrow);
    }
    EXPECT_EQ(windows::WideFromNarrow("\xFF"), std::nullopt);
    EXPECT_EQ(windows::WideFromNarrow("\xC0\xAF"), std::nullopt);
    EXPECT_EQ(windows::WideFromNarrow("\xE3\x81"), std::nullopt);
}

}  // namespace
}  // namespace rozuduzod::system
