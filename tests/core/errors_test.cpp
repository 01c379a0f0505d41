#include "errors.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "shift_jis.hpp"

namespace rozuduzod {
namespace {

struct DisplayCase {
    std::string message;
    std::string shown;
};

class DisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextTest, AppendsFullStopUnlessMessageEndsInLowSingleByte) {
    EXPECT_EQ(DisplayText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DisplayTextTest,
    ::testing::Values(DisplayCase{"", ""}, DisplayCase{"I/O (32)", "I/O (32)"},
                      DisplayCase{"ends in a stop.", "ends in a stop."},
                      DisplayCase{"ends in a dash -", "ends in a dash -"},
                      DisplayCase{"trailing blank ", "trailing blank "},
                      DisplayCase{"slash/", "slash/."}, DisplayCase{"digit 7", "digit 7."},
                      DisplayCase{"letter", "letter."},
                      // A double-byte character whose second byte is low still gets the stop.
                      DisplayCase{"\x82\x20", "\x82\x20."},
                      DisplayCase{Sjis("ﾌｧｲﾙが見つかりません"), Sjis("ﾌｧｲﾙが見つかりません.")},
                      // Half-width katakana are single bytes above 0x2E.
                      DisplayCase{Sjis("ｴﾗｰ"), Sjis("ｴﾗｰ.")},
                      DisplayCase{"lone lead \x82", "lone lead \x82."}));

TEST(ArithmeticErrors, CarryTheirMessages) {
    EXPECT_EQ(EZeroDivide().Message(), Sjis("0 による浮動小数点数除算"));
    EXPECT_EQ(EInvalidOp().Message(), Sjis("不正な浮動小数点数演算命令"));
    EXPECT_EQ(EOverflow().Message(), Sjis("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ"));
}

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

TEST_P(QuotedTextTest, KeepsWholeCharactersWithinTwoHundredBytes) {
    EXPECT_EQ(FormatMessage("'%s' x", GetParam().quoted), "'" + GetParam().shown + "' x");
}

const std::string kEllipsis = "\x81\x63";
const std::string kKanji = "\x8A\xBF";  // 漢

INSTANTIATE_TEST_SUITE_P(
    Lengths, QuotedTextTest,
    ::testing::Values(
        QuoteCase{"TwoHundredBytesKept", std::string(200, 'x'), std::string(200, 'x')},
        QuoteCase{"OneByteMoreIsCut", std::string(201, 'x'), std::string(200, 'x') + kEllipsis},
        QuoteCase{"DoubleByteAcrossTheLimitGoes", std::string(199, 'x') + kKanji,
                  std::string(199, 'x') + kEllipsis},
        QuoteCase{"DoubleByteAtTheLimitStays", std::string(198, 'x') + kKanji + "y",
                  std::string(198, 'x') + kKanji + kEllipsis},
        QuoteCase{"LoneLeadByteAtTheEndStays", std::string(199, 'x') + "\x82",
                  std::string(199, 'x') + "\x82"},
        QuoteCase{"HugeLine", std::string(1000000, 'z'), std::string(200, 'z') + kEllipsis}),
    [](const auto& info) { return std::string(info.param.name); });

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
