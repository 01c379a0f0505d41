/*
 * Tests the Shift-JIS conversions. UTF-8 text must round-trip, and chosen characters must encode
 * to known bytes. Decoding replaces each byte it cannot read with U+FFFD, encoding reports
 * characters Shift-JIS lacks, and IsLeadByte must match code page 932.
 */
#include "core/text/shift_jis.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/printed_text.hpp"

namespace rozuduzod {
namespace {

TEST(ShiftJis, RoundTripsJapaneseText) {
    const std::string utf8 = "「ぽてりん」ﾃﾞｰﾀｺﾝﾊﾞｰﾄ  Ver 1.0 ＡＢ１２ レギュラー 軽油 ？";
    auto shift_jis = Utf8ToShiftJis(utf8);
    ASSERT_TRUE(shift_jis.has_value());
    EXPECT_EQ(ShiftJisToUtf8(*shift_jis), utf8);
}

TEST(ShiftJis, EncodesKnownBytes) {
    // The second byte 0x48 is ASCII 'H', so a Shift-JIS trail byte can look like a letter.
    EXPECT_EQ(Sjis("？"), "\x81\x48");
    EXPECT_EQ(Sjis("０"), "\x82\x4F");
    EXPECT_EQ(Sjis("ｱ"), "\xB1");
    // The backslash and tilde stay ASCII.
    EXPECT_EQ(Sjis("\\~"), "\\~");
}

struct DecodeCase {
    const char* name;
    std::string shift_jis;
    std::string utf8;
};

// GoogleTest calls this to show a parameter in failure output; it prints the bytes as a C literal,
// so 0x82 shows as \x82.
void PrintTo(const DecodeCase& test_case, std::ostream* out) {
    *out << testing::Literal(test_case.shift_jis);
}

class ShiftJisDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ShiftJisDecodeTest, ReplacesEachInvalidByte) {
    EXPECT_EQ(ShiftJisToUtf8(GetParam().shift_jis), GetParam().utf8);
}

// 0xA0 is no lead byte, so only it is replaced and the pair 0x82 0x50 after it still decodes; the
// zero-byte case is built with a length so the NUL is not cut off.
const std::vector<DecodeCase> kDecodeCases = {
    {"Empty", "", ""},
    {"Ascii", "abc", "abc"},
    {"LoneLeadByteAtTheEnd", "1\x82", "1\xEF\xBF\xBD"},
    {"LeadByteWithBadSecondByte", "\x82 x", "\xEF\xBF\xBD x"},
    {"ByteA0ThenFullWidthOne", "\xA0\x82\x50", "\xEF\xBF\xBD\xEF\xBC\x91"},  // 0xA0 then "１"
    {"ZeroByte", std::string("a\0b", 3), std::string("a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(Bytes, ShiftJisDecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShiftJis, ReportsCharactersWithoutShiftJisForm) {
    EXPECT_FALSE(Utf8ToShiftJis("晴れ\xF0\x9F\x98\x80").has_value());  // an emoji
    EXPECT_FALSE(Utf8ToShiftJis("\xC3").has_value());                  // cut-off UTF-8
    EXPECT_THROW(Sjis("é"), std::logic_error);
}

TEST(ShiftJis, LeadBytesAreThoseOfCodePage932) {
    for (int byte = 0; byte < 256; ++byte) {
        bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
    }
}

}  // namespace
}  // namespace rozuduzod
