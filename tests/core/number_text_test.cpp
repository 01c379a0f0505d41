/*
 * Tests the number text routines: reading integers, decimal or $-hexadecimal into int32, and
 * decimal numbers into the extended type with a given separator. They also cover writing values as
 * fixed-point text. A refusal throws EConvertError whose message is the quoted text followed by a
 * fixed code-page-932 suffix, while the Try form gives an empty optional. Decimal results are
 * compared with NearestTo, across range ends, ties, carries and texts of thousands of digits. The
 * last tests check that RoundTextToFixedPoint, which rounds the digits of a text, agrees with
 * reading the text and rounding the value, and that it leaves other texts alone.
 */
#include "core/numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/core/extended_values.hpp"
#include "tests/support/printed_text.hpp"

namespace rozuduzod {
namespace {

using namespace std::string_literals;

// " は整数ではありません" and " は浮動小数点数ではありません" in code page 932.
const std::string kNotIntegerBytes =
    "\x20\x82\xcd\x90\xae\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
const std::string kNotDecimalBytes =
    "\x20\x82\xcd\x95\x82\x93\xae\x8f\xac\x90\x94\x93\x5f\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8"
    "\x82\xdc\x82\xb9\x82\xf1";

// Integer texts ----------------------------------------------------------------------------------

struct IntegerCase {
    const char* name;
    std::string text;
    std::optional<int32_t> value;  // nothing: refused
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << testing::Literal(c.text); }

class IntegerTextTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTest, ReadsOrRefuses) {
    // The optional itself must match: the value for accepted texts, empty for refused ones.
    EXPECT_EQ(TryReadIntegerText(GetParam().text), GetParam().value);
}

TEST_P(IntegerTextTest, RefusalNamesTheWholeTextInTheMessage) {
    const IntegerCase& c = GetParam();
    // Accepted texts must read the same through the throwing form.
    if (c.value) {
        EXPECT_EQ(ReadIntegerText(c.text), *c.value);
        return;
    }
    try {
        ReadIntegerText(c.text);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
        // The message quotes the text exactly as given, blanks and all, before the fixed suffix.
        EXPECT_EQ(error.Message(), "'" + c.text + "'" + kNotIntegerBytes);
    }
}

// Leading blanks, one sign and leading zeros are accepted. The decimal range is
// -2147483647..2147483647, so even the lowest int32 written as "-2147483648" is refused.
const std::vector<IntegerCase> kDecimalIntegerCases = {
    {"Digit", "3", 3},
    {"LeadingBlank", " 3", 3},
    {"LeadingBlanks", "   42", 42},
    {"Plus", "+3", 3},
    {"Minus", "-7", -7},
    {"LeadingZero", "03", 3},
    {"ManyLeadingZeros", "000000000000000012", 12},
    {"MinusZero", "-0", 0},
    {"HighestInt32", "2147483647", 2147483647},
    {"HighestInt32Negated", "-2147483647", -2147483647},
    {"OneAboveHighestInt32", "2147483648", std::nullopt},
    {"LowestInt32", "-2147483648", std::nullopt},
    {"TenTimesHighestInt32", "21474836470", std::nullopt},
    {"TwentyDigits", "99999999999999999999", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Decimal, IntegerTextTest, ::testing::ValuesIn(kDecimalIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After $, hex digits of either case read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000
// the lowest int32. Leading zeros do not count against the 32 bits, but a sign, or a blank after
// $, is refused.
const std::vector<IntegerCase> kHexadecimalIntegerCases = {
    {"UpperCaseDigit", "$A", 10},
    {"LowerCaseDigit", "$a", 10},
    {"LeadingBlank", " $1f", 31},
    {"HighestInt32", "$7FFFFFFF", 2147483647},
    {"AllBitsSet", "$FFFFFFFF", -1},
    {"LowestInt32", "$80000000", std::numeric_limits<int32_t>::min()},
    {"LeadingZeros", "$000000001", 1},
    {"BeyondThirtyTwoBits", "$100000000", std::nullopt},
    {"NoDigit", "$", std::nullopt},
    {"Minus", "-$1", std::nullopt},
    {"Plus", "+$1", std::nullopt},
    {"NoHexDigit", "$G", std::nullopt},
    {"BlankAfterDollar", "$ 1", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Hexadecimal, IntegerTextTest,
                         ::testing::ValuesIn(kHexadecimalIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only spaces count as leading blanks, and a tab is refused. Nothing but a zero byte may follow
// the digits, and full-width digits are not digits.
const std::vector<IntegerCase> kRefusedIntegerCases = {
    {"Empty", "", std::nullopt},
    {"Blank", " ", std::nullopt},
    {"TrailingBlank", "3 ", std::nullopt},
    {"PlusMinus", "+-5", std::nullopt},
    {"MinusPlus", "-+5", std::nullopt},
    {"BlankAfterMinus", "- 7", std::nullopt},
    {"PlusOnly", "+", std::nullopt},
    {"LeadingTab", "\t3", std::nullopt},
    {"DecimalPoint", "3.0", std::nullopt},
    {"ThousandsSeparator", "1,000", std::nullopt},
    {"FullWidthDigit", "\x82\x52", std::nullopt},  // "３"
};

INSTANTIATE_TEST_SUITE_P(Refused, IntegerTextTest, ::testing::ValuesIn(kRefusedIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero byte ends the text and what follows is ignored, so "12\0X" reads 12. A zero byte before
// any digit leaves nothing to read.
const std::vector<IntegerCase> kZeroByteIntegerCases = {
    {"AfterDigits", "12\0X"s, 12},
    {"AfterHexDigit", "$A\0 "s, 10},
    {"First", "\0"s + "5", std::nullopt},
    {"AfterBlank", " \0"s, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ZeroByte, IntegerTextTest, ::testing::ValuesIn(kZeroByteIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The messages are compared with Sjis of the whole expected message, showing the text's bytes are
// copied untrimmed, the empty text included.
TEST(IntegerTextMessageTest, KeepsTheTextsBytesAsGiven) {
    try {
        ReadIntegerText("3 ");
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), Sjis("'3 ' は整数ではありません"));
    }
    try {
        ReadIntegerText("");
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), Sjis("'' は整数ではありません"));
    }
}

// Decimal number texts ---------------------------------------------------------------------------

struct DecimalCase {
    const char* name;
    std::string text;
    char separator;
    std::optional<std::string> value;  // the value's spelling; nothing: refused
};

// Texts of thousands of digits show their ends and their length.
void PrintTo(const DecimalCase& c, std::ostream* out) {
    // Texts over 72 bytes print as their first and last 24 bytes with their length, so a
    // 12,000-digit case does not flood the output.
    constexpr size_t kShown = 24;
    if (c.text.size() > 3 * kShown) {
        *out << testing::Literal(c.text.substr(0, kShown)) << "..."
             << testing::Literal(c.text.substr(c.text.size() - kShown)) << " (" << c.text.size()
             << " bytes)";
    } else {
        *out << testing::Literal(c.text);
    }
    *out << " with '" << c.separator << "'";
}

class DecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, ReadsOrRefuses) {
    const DecimalCase& c = GetParam();
    // The expected message is built with FormatMessage from the whole text, so even the longest
    // texts are compared in full.
    if (!c.value) {
        try {
            ReadDecimalText(c.text, c.separator);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), FormatMessage("'%s'" + kNotDecimalBytes, c.text));
        }
        return;
    }
    // The value must equal the extended value nearest the expected spelling exactly, not merely
    // come close.
    EXPECT_EQ(ReadDecimalText(c.text, c.separator), NearestTo(*c.value));
}

// Unlike integers, blanks may also follow the number. A lone point reads as zero, "-0" keeps its
// sign, and the exponent takes e or E with an optional sign. The separator stands in for the
// point.
const std::vector<DecimalCase> kDecimalFormCases = {
    {"Decimal", "35.2", '.', "35.2"},
    {"BlanksAround", " 35.2 ", '.', "35.2"},
    {"Plus", "+35.2", '.', "35.2"},
    {"Minus", "-35.2", '.', "-35.2"},
    {"Integer", "3000", '.', "3000.0"},
    {"TrailingZeros", "8388608.00", '.', "8388608.0"},
    {"NoFraction", "7.", '.', "7.0"},
    {"NoIntegerPart", ".5", '.', "0.5"},
    {"PointOnly", ".", '.', "0.0"},
    {"MinusZero", "-0", '.', "-0.0"},
    {"ZerosOnly", "000.000", '.', "0.0"},
    {"Exponent", "1e3", '.', "1000.0"},
    {"CapitalExponentWithPlus", "1E+3", '.', "1000.0"},
    {"NegativeExponent", "25e-1", '.', "2.5"},
    {"MinusWithExponentAndTrailingBlank", "-1.5e2 ", '.', "-150.0"},
    {"LongFractionWithExponent", "0.000000000000000000000000000001e30", '.', "1.0"},
    {"CommaSeparator", "35,2", ',', "35.2"},
    {"CommaSeparatorWithExponent", "-0,25e1", ',', "-2.5"},
};

INSTANTIATE_TEST_SUITE_P(Forms, DecimalTextTest, ::testing::ValuesIn(kDecimalFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the given separator is a decimal mark, so "35,2" with '.' and "35.2" with ',' are both
// refused. Tabs, inf, nan and hexadecimal forms are refused as well.
const std::vector<DecimalCase> kRefusedDecimalCases = {
    {"Empty", "", '.', std::nullopt},
    {"Blanks", "   ", '.', std::nullopt},
    {"PlusOnly", "+", '.', std::nullopt},
    {"MinusOnly", "-", '.', std::nullopt},
    {"ExponentWithoutDigits", "1e", '.', std::nullopt},
    {"ExponentSignWithoutDigits", "1e+", '.', std::nullopt},
    {"ExponentWithoutSignificand", "e5", '.', std::nullopt},
    {"BlankInside", "1 2", '.', std::nullopt},
    {"TwoPoints", "1..2", '.', std::nullopt},
    {"TwoSigns", "+-1", '.', std::nullopt},
    {"CommaWithPointSeparator", "35,2", '.', std::nullopt},
    {"ThousandsSeparator", "3,000", '.', std::nullopt},
    {"PointWithCommaSeparator", "35.2", ',', std::nullopt},
    {"LeadingTab", "\t35.2", '.', std::nullopt},
    {"TrailingTab", "35.2\t", '.', std::nullopt},
    {"FullWidthDigits", "\x82\x52\x82\x54", '.', std::nullopt},  // "３５"
    {"Infinity", "inf", '.', std::nullopt},
    {"NotANumber", "nan", '.', std::nullopt},
    {"HexadecimalWith0x", "0x10", '.', std::nullopt},
    {"HexadecimalWithDollar", "$10", '.', std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Refused, DecimalTextTest, ::testing::ValuesIn(kRefusedDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As with integers, a zero byte ends the text, even right after an exponent.
const std::vector<DecimalCase> kZeroByteDecimalCases = {
    {"AfterNumber", "12.5\0abc"s, '.', "12.5"},
    {"AfterExponent", "1e2\0"s, '.', "100.0"},
    {"First", "\0"s + "1", '.', std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ZeroByte, DecimalTextTest, ::testing::ValuesIn(kZeroByteDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The extended range reaches from about 3.36e-4932 to about 1.19e4932; it has no denormals, so a
// text below it reads as zero.
const std::vector<DecimalCase> kRangeDecimalCases = {
    {"Largest", "1.18973149535723176502e4932", '.', "1.18973149535723176502e4932"},
    {"LargestNegative", "-1.18973149535723176502e4932", '.', "-1.18973149535723176502e4932"},
    {"BeyondLargest", "1.2e4932", '.', std::nullopt},
    {"FarBeyondLargest", "1e5000", '.', std::nullopt},
    {"NegativeFarBeyondLargest", "-1e5000", '.', std::nullopt},
    {"HugeExponent", "1e99999999999999999999", '.', std::nullopt},
    {"Smallest", "3.36210314311209350626e-4932", '.', "3.36210314311209350626e-4932"},
    {"BelowSmallest", "3.3e-4932", '.', "0"},
    {"NegativeBelowSmallest", "-1e-4940", '.', "-0"},
    {"FarBelowSmallest", "1e-4960", '.', "0.0"},
    {"NegativeFarBelowSmallest", "-1e-5000", '.', "-0.0"},
    {"HugeNegativeExponent", "1e-99999999999999999999", '.', "0.0"},
    {"ZeroWithHugeExponent", "0e99999", '.', "0.0"},
};

INSTANTIATE_TEST_SUITE_P(Range, DecimalTextTest, ::testing::ValuesIn(kRangeDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 2^64 + 1 and 2^64 + 3 lie halfway between neighbours 2 apart: ties go to the even
// significand, and any digit after the tie decides it upwards.
const std::vector<DecimalCase> kRoundingDecimalCases = {
    {"TieDownToEven", "18446744073709551617", '.', "18446744073709551616.0"},
    {"TieUpToEven", "18446744073709551619", '.', "18446744073709551620.0"},
    {"DigitAfterTieGoesUp", "18446744073709551617.000000000000000000000000001", '.',
     "18446744073709551618"},
    {"DigitsFarBeyondTheLastBit", "0.1000000000000000000000000000000000000001", '.', "0.1"},
};

// 18446744073709551616 is 2^64, whose significand is even, so the tie at ...617 falls to it. The
// tie at ...619 goes up to ...620, the even one of its two neighbours.
INSTANTIATE_TEST_SUITE_P(Rounding, DecimalTextTest, ::testing::ValuesIn(kRoundingDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts of at most 19 digits just below a power of two, within half a unit of the last of its
// 64 bits: rounding up carries out of the significand into the next power of two.
const std::vector<DecimalCase> kCarryDecimalCases = {
    {"ToTwoToThe69", "5.902958103587056517e20", '.', "590295810358705651712"},
    {"ToTwoToThe85", "3868562622766813359e7", '.', "38685626227668133590597632"},
    {"ToTwoToThe86", "7737125245533626718E+7", '.', "77371252455336267181195264"},
    {"ToTwoToThe93", "9.903520314283042199e27", '.', "9903520314283042199192993792"},
    {"NegativeToTwoToThe69", "-590295810358705651700", '.', "-590295810358705651712"},
};

INSTANTIATE_TEST_SUITE_P(Carry, DecimalTextTest, ::testing::ValuesIn(kCarryDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Digits beyond the first 11,600 only tell whether the text lies above a halfway point.
const std::vector<DecimalCase> kLongDecimalCases = {
    {"LateDigitAfterTieGoesUp", "18446744073709551617" + std::string(12000, '0') + "1e-12001", '.',
     "18446744073709551618"},
    {"LongZerosAfterTieGoToEven", "18446744073709551617." + std::string(12000, '0'), '.',
     "18446744073709551616"},
    {"LongZerosBeforeTheDigit", "-0." + std::string(12000, '0') + "1e12001", '.', "-1"},
    {"LongNinesWithinRange", std::string(12000, '9') + "e-7068", '.', "1e4932"},
    {"LongNinesBeyondRange", std::string(12000, '9') + "e-7067", '.', std::nullopt},
};

// In LongNinesWithinRange, 12,000 nines times 10^-7068 lie just below 10^4932, under the largest
// value of about 1.19e4932. One power of ten more, in the next case, lies beyond it and is
// refused.
INSTANTIATE_TEST_SUITE_P(LongTexts, DecimalTextTest, ::testing::ValuesIn(kLongDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixed-point texts ------------------------------------------------------------------------------

struct FixedCase {
    const char* name;
    std::string value;  // its spelling
    // Minimum width: shorter texts are padded with blanks on the left, and longer ones are never
    // cut.
    int width;
    int decimals;
    std::string text;
};

void PrintTo(const FixedCase& c, std::ostream* out) {
    *out << "%" << c.width << "." << c.decimals << "f of " << c.value;
}

class FixedTextTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextTest, Writes) {
    const FixedCase& c = GetParam();
    // The value is the extended value nearest the spelling, so a case such as 0.35 starts from a
    // value that is not exactly 0.35.
    EXPECT_EQ(FixedText(NearestTo(c.value), c.width, c.decimals, '.'), c.text);
}

// Halves at the last decimal go away from zero, and a result that rounds to zero loses its minus
// sign, as with -0.04 and -0.0. A result wider than the width is kept whole: 12345.67 becomes the
// seven characters 12345.7.
const std::vector<FixedCase> kOneDecimalCases = {
    {"HalfAwayFromZero", "123.45", 6, 1, " 123.5"},
    {"HalfBelowOneAwayFromZero", "0.35", 6, 1, "   0.4"},
    {"ExactHalfAwayFromZero", "0.25", 6, 1, "   0.3"},
    {"NegativeExactHalfAwayFromZero", "-0.25", 6, 1, "  -0.3"},
    {"SmallNegativeToUnsignedZero", "-0.04", 6, 1, "   0.0"},
    {"Zero", "0", 6, 1, "   0.0"},
    {"NegativeZeroUnsigned", "-0.0", 6, 1, "   0.0"},
    {"WiderThanTheWidth", "12345.67", 6, 1, "12345.7"},
    {"CarryIntoANewDigit", "99.96", 6, 1, " 100.0"},
    {"NoRounding", "350.5", 6, 1, " 350.5"},
    {"NegativeHalfAwayFromZero", "-0.05", 6, 1, "  -0.1"},
    {"TinyToZero", "1e-30", 6, 1, "   0.0"},
    {"NegativeCarryBeyondTheWidth", "-99999.96", 6, 1, "-100000.0"},
    // Below 0.05 by several steps of the extended type, yet 18 digits make it 0.05.
    {"EighteenDigitsMakeAHalf", "0.04999999999999999998", 6, 1, "   0.1"},
};

INSTANTIATE_TEST_SUITE_P(OneDecimal, FixedTextTest, ::testing::ValuesIn(kOneDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With two decimals, 9.995 carries into 10.00, still within width 5, while 123.456 goes past it as
// 123.46.
const std::vector<FixedCase> kTwoDecimalsCases = {
    {"HalfAwayFromZero", "30.125", 6, 2, " 30.13"},
    {"BelowHalf", "10.004", 6, 2, " 10.00"},
    {"BelowHalfToZero", "0.004", 6, 2, "  0.00"},
    {"HalfBelowOneAwayFromZero", "0.005", 6, 2, "  0.01"},
    {"ZerosAdded", "12.5", 5, 2, "12.50"},
    {"PaddedToTheWidth", "9.5", 5, 2, " 9.50"},
    {"WiderThanTheWidth", "123.456", 5, 2, "123.46"},
    {"NoRounding", "11.68", 5, 2, "11.68"},
    {"CarryIntoANewDigit", "9.995", 5, 2, "10.00"},
    {"Negative", "-3.14159", 5, 2, "-3.14"},
};

INSTANTIATE_TEST_SUITE_P(TwoDecimals, FixedTextTest, ::testing::ValuesIn(kTwoDecimalsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Large values keep all their integer digits but only 18 significant ones, so
// 123456789012345678901 becomes 123456789012345679000.
const std::vector<FixedCase> kLargeFixedCases = {
    {"TenToThe30", "1e30", 6, 1, "1" + std::string(30, '0') + ".0"},
    {"NegativeTenToThe20", "-1e20", 5, 2, "-1" + std::string(20, '0') + ".00"},
    {"EighteenSignificantDigits", "123456789012345678901.0", 6, 1, "123456789012345679000.0"},
    // Exact halves at the 18th significant digit go to the even digit.
    {"HalfAfterEighteenDigitsDownToEven", "288230376151711744.5", 6, 1, "288230376151711744.0"},
    {"HalfAfterEighteenDigitsUpToEven", "288230376151711745.5", 6, 1, "288230376151711746.0"},
};

INSTANTIATE_TEST_SUITE_P(Large, FixedTextTest, ::testing::ValuesIn(kLargeFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// However a text is read, its value is the extended value nearest to it, as the library finds it.
TEST(DecimalTextRoundingTest, GivesTheNearestExtendedValue) {
    for (const char* text : {
             "0.1",
             "0.35",
             "99.96",
             "10.004",
             "3.3333333333333333333",
             "12345678901234567.89",
             "9999999999999999999",
             "99999999999999999999",
             "18446744073709551617",
             "1e27",
             "1e28",
             "1e-27",
             "1e-28",
             "123456789e-30",
             "0.000000000000000000000000001234",
         }) {
        // The stream names the text that failed, since all texts share one test.
        EXPECT_EQ(ReadDecimalText(text, '.'), NearestTo(text)) << text;
    }
}

TEST(FixedTextLargeTest, LargestExtendedValueKeepsAllItsDigits) {
    const std::string text = FixedText(kLargest, 6, 1, '.');
    const std::string digits = "118973149535723177";
    // The largest value has 4933 integer digits: its 18 significant digits followed by 4915 zeros.
    EXPECT_EQ(text, digits + std::string(4933 - digits.size(), '0') + ".0");
    // Its 18 digits round up beyond the largest value, so the text does not read back: the
    // economy of such a distance fails with the reading's message rather than a wrong number.
    EXPECT_THROW(ReadDecimalText(text, '.'), EConvertError);
}

TEST(FixedTextSeparatorTest, WritesTheGivenSeparator) {
    EXPECT_EQ(FixedText(NearestTo("12.5"), 5, 2, ','), "12,50");
    // Only the separator changes. Padding and rounding stay the same, with -0.25 going away from
    // zero to -0,3.
    EXPECT_EQ(FixedText(NearestTo("-0.25"), 6, 1, ','), "  -0,3");
}

TEST(FixedTextSeparatorTest, ReadsBackWhatItWrites) {
    // 99.96 is written as " 100,0" at width 6; reading it back with ',' skips the leading blank
    // and gives exactly 100.
    EXPECT_EQ(ReadDecimalText(FixedText(NearestTo("99.96"), 6, 1, ','), ','), Integer(100));
}

// A usual text rounded from its digits gives what reading it and rounding its value gives. The
// first case that disagrees ends the test.
TEST(RoundTextToFixedPointTest, AgreesWithRoundingTheValueRead) {
    // The fixed seed makes every run draw the same 200000 texts, so a failure can be repeated.
    std::mt19937_64 random(20261212);
    const auto digits = [&](size_t count) {
        std::string text;
        for (size_t at = 0; at < count; ++at) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    for (int run = 0; run < 200000; ++run) {
        const size_t fraction = random() % 7;
        // fraction takes 0..6 digits and integer 0..18 minus fraction, so a number has at most 18
        // digits. When both are zero, a lone "0" is added.
        const size_t integer = random() % (19 - fraction);
        std::string number =
            digits(integer) + (fraction > 0 || random() % 2 ? "." : "") + digits(fraction);
        if (integer + fraction == 0) {
            number += "0";
        }
        // An optional leading and trailing blank, and a minus on one draw in three.
        const std::string text = std::string(random() % 2, ' ') + (random() % 3 == 0 ? "-" : "") +
                                 number + std::string(random() % 2, ' ');
        const int decimals = static_cast<int>(random() % 4);
        const std::optional<FixedPoint> from_text = RoundTextToFixedPoint(text, decimals, '.');
        // Every such text must be taken by the text route, and ASSERT ends the run at the first
        // that is not.
        ASSERT_TRUE(from_text) << text;
        const FixedPoint from_value = RoundToFixedPoint(ReadDecimalText(text, '.'), decimals);
        // Both FixedPoint results are written at width 6 and compared as texts.
        const std::string written = FixedText(from_value, 6, '.');
        ASSERT_EQ(FixedText(*from_text, 6, '.'), written)
            << '"' << text << "\" with " << decimals << " decimals";
        // Where ReadBackValue gives a value for the text route's result, it must equal reading the
        // written text back.
        if (const std::optional<Extended> read_back = ReadBackValue(*from_text)) {
            ASSERT_EQ(*read_back, ReadDecimalText(written, '.')) << written;
        }
    }
}

TEST(RoundTextToFixedPointTest, LeavesOtherTextsToTheReading) {
    for (const char* text : {
             "1234567890123456789",
             "1e3",
             "12,5",
             "",
             "x",
             "1.5.5",
         }) {
        // Texts of 19 digits, exponents, another separator, and empty or malformed texts give
        // nothing and are left to ReadDecimalText.
        EXPECT_FALSE(RoundTextToFixedPoint(text, 2, '.')) << text;
    }
    // Carries and negative results that round to zero behave as in FixedText: 99.96 gives "
    // 100.0", and -0.004 gives an unsigned "  0.00".
    EXPECT_EQ(FixedText(*RoundTextToFixedPoint("99.96", 1, '.'), 6, '.'), " 100.0");
    EXPECT_EQ(FixedText(*RoundTextToFixedPoint("-0.004", 2, '.'), 6, '.'), "  0.00");
}

}  // namespace
}  // namespace rozuduzod
