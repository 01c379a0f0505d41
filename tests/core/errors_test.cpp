/*
 * Checks how error text is shaped for display: when DisplayText appends a full stop, the messages
 * of the floating-point errors, how FormatMessage fills its placeholder and cuts a long argument,
 * and which text UserMessage gives for each kind of thrown value. The parameterized suites use the
 * case name as the test name, and PrintTo shows the message as a Shift-JIS literal rather than raw
 * bytes. Expected texts are written with Sjis so they compare byte for byte with the Shift-JIS the
 * code produces.
 */
#include "core/errors/errors.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/support/printed_text.hpp"

namespace rozuduzod {
namespace {

struct DisplayCase {
    const char* name;
    std::string message;
    std::string shown;
};

// Prints the message as a readable Shift-JIS literal, so a failing case shows its text and not
// bytes that the console would garble.
void PrintTo(const DisplayCase& test_case, std::ostream* out) {
    *out << testing::ShiftJisLiteral(test_case.message);
}

class DisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

// From the cases, a message whose last single byte is at or below 0x2E, such as ')' '.' '-' or a
// blank, is kept, while '/' (0x2F), digits and letters get a stop. The rule goes by characters: a
// double-byte character with a low second byte (0x82 0x20) still gets one, and so does a lone lead
// byte. An empty message stays empty.
TEST_P(DisplayTextTest, AppendsFullStopUnlessMessageEndsInLowSingleByte) {
    EXPECT_EQ(DisplayText(GetParam().message), GetParam().shown);
}

const std::vector<DisplayCase> kDisplayCases = {
    {"Empty", "", ""},
    {"EndsInParenthesis", "I/O (32)", "I/O (32)"},
    {"EndsInStop", "ends in a stop.", "ends in a stop."},
    {"EndsInDash", "ends in a dash -", "ends in a dash -"},
    {"EndsInBlank", "trailing blank ", "trailing blank "},
    {"EndsInSlash", "slash/", "slash/."},
    {"EndsInDigit", "digit 7", "digit 7."},
    {"EndsInLetter", "letter", "letter."},
    // A double-byte character whose second byte is low still gets the stop.
    {"EndsInDoubleByteWithLowSecondByte", "\x82\x20", "\x82\x20."},
    {"EndsInDoubleByte", Sjis("ﾌｧｲﾙが見つかりません"), Sjis("ﾌｧｲﾙが見つかりません.")},
    // Half-width katakana are single bytes above 0x2E.
    {"EndsInHalfWidthKatakana", Sjis("ｴﾗｰ"), Sjis("ｴﾗｰ.")},
    {"EndsInLoneLeadByte", "lone lead \x82", "lone lead \x82."},
};

INSTANTIATE_TEST_SUITE_P(Messages, DisplayTextTest, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each floating-point error class carries a fixed Shift-JIS message, which is compared without the
// stop that DisplayText would add.
TEST(ArithmeticErrors, CarryTheirMessages) {
    EXPECT_EQ(EZeroDivide().Message(), Sjis("0 による浮動小数点数除算"));
    EXPECT_EQ(EInvalidOp().Message(), Sjis("不正な浮動小数点数演算命令"));
    EXPECT_EQ(EOverflow().Message(), Sjis("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ"));
}

// Only the first %s is replaced, and the argument's own %s is copied, not expanded. NUL and lead
// bytes pass through, so string_view lengths (here 2 in, 4 out) must be given explicitly.
TEST(FormatMessage, PutsArgumentBytesInPlaceOfFirstPlaceholder) {
    EXPECT_EQ(FormatMessage("'%s' x %s", "a%sb"), "'a%sb' x %s");
    EXPECT_EQ(FormatMessage("no placeholder", "a"), "no placeholder");
    EXPECT_EQ(FormatMessage("'%s'", std::string_view("\0\x82", 2)), std::string("'\0\x82'", 4));
}

struct QuoteCase {
    const char* name;
    std::string quoted;
    std::string shown;
};

void PrintTo(const QuoteCase& test_case, std::ostream* out) { *out << test_case.name; }

class QuotedTextTest : public ::testing::TestWithParam<QuoteCase> {};

// An argument over 200 bytes is cut to whole characters and followed by the ellipsis bytes. With
// 199 'x' and a two-byte kanji (201 bytes), the kanji would cross the limit and is dropped. With
// 198 'x', the kanji ends exactly at byte 200 and stays, and only the 'y' goes.
TEST_P(QuotedTextTest, KeepsWholeCharactersWithinTwoHundredBytes) {
    EXPECT_EQ(FormatMessage("'%s' x", GetParam().quoted), "'" + GetParam().shown + "' x");
}

// The bytes the formatter appends after a cut argument.
const std::string kEllipsis = "\x81\x63";
const std::string kKanji = "\x8A\xBF";  // 漢

const std::vector<QuoteCase> kQuoteCases = {
    {"TwoHundredBytesKept", std::string(200, 'x'), std::string(200, 'x')},
    {"OneByteMoreIsCut", std::string(201, 'x'), std::string(200, 'x') + kEllipsis},
    {"DoubleByteAcrossTheLimitGoes", std::string(199, 'x') + kKanji,
     std::string(199, 'x') + kEllipsis},
    {"DoubleByteAtTheLimitStays", std::string(198, 'x') + kKanji + "y",
     std::string(198, 'x') + kKanji + kEllipsis},
    {"LoneLeadByteAtTheEndStays", std::string(199, 'x') + "\x82", std::string(199, 'x') + "\x82"},
    {"HugeLine", std::string(1000000, 'z'), std::string(200, 'z') + kEllipsis},
};

// Names each instance after its case, such as
// Lengths/QuotedTextTest.KeepsWholeCharactersWithinTwoHundredBytes/HugeLine.
INSTANTIATE_TEST_SUITE_P(Lengths, QuotedTextTest, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// EInOutError's text ends in ')', so it gets no stop. The other exceptions get their message plus
// a stop, and a thrown int, which is no exception class at all, falls to the generic message.
TEST(UserMessage, SaysWhatWentWrongForEveryKindOfError) {
    const auto message_of = [](auto error) { return UserMessage(std::make_exception_ptr(error)); };
    EXPECT_EQ(message_of(EZeroDivide()), Sjis("0 による浮動小数点数除算."));
    EXPECT_EQ(message_of(EInOutError(32)), Sjis("I/O ｴﾗｰ (32)"));
    EXPECT_EQ(message_of(std::bad_alloc()), Sjis("メモリが不足しています."));
    EXPECT_EQ(message_of(std::runtime_error("library says no")), "library says no.");
    EXPECT_EQ(message_of(42), Sjis("予期しないｴﾗｰが発生しました."));
}

}  // namespace
}  // namespace rozuduzod
