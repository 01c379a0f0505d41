/*
 * Tests the extended type's division, its exact conversion from floats, its rounding to int32 and
 * its eighteen-digit extraction, against fixed tables and against the library's own extended
 * arithmetic reached through ToLibrary and FromLibrary. Each failing operation names a Fault, and
 * ExpectFault checks both the exception's class and its message, so a fault with the right class
 * but the wrong text still fails. Parameterized suites take tables whose name field becomes the
 * test name. Their PrintTo overloads show only the operands, in 21 digits and bits. The two
 * randomized tests use fixed seeds, so runs repeat, and they stop at the first disagreement with
 * ASSERT.
 */
#include "core/numbers/extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/numbers/extended_library.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/core/extended_values.hpp"

namespace rozuduzod {
namespace {

// The class and message a failed operation must raise.
enum class Fault { kZeroDivide, kInvalidOp, kOverflow };

// Each fault maps to one exact message, converted with Sjis so that it compares byte for byte with
// Exception::Message(). The final empty return is reached only for a value outside the three
// enumerators.
std::string MessageOf(Fault fault) {
    switch (fault) {
        case Fault::kZeroDivide:
            return Sjis("0 による浮動小数点数除算");
        case Fault::kInvalidOp:
            return Sjis("不正な浮動小数点数演算命令");
        case Fault::kOverflow:
            return Sjis("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ");
    }
    return {};
}

// The check uses dynamic_cast, so a subclass of the expected class also passes.
bool IsOfClass(const Exception& error, Fault fault) {
    switch (fault) {
        case Fault::kZeroDivide:
            return dynamic_cast<const EZeroDivide*>(&error) != nullptr;
        case Fault::kInvalidOp:
            return dynamic_cast<const EInvalidOp*>(&error) != nullptr;
        case Fault::kOverflow:
            return dynamic_cast<const EOverflow*>(&error) != nullptr;
    }
    return false;
}

// The operation must throw something derived from Exception: a normal return records a failure,
// and any other exception escapes to gtest. Class and message are both checked with EXPECT, so a
// case with both wrong reports both.
template <typename Operation>
void ExpectFault(Operation operation, Fault fault) {
    try {
        operation();
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_TRUE(IsOfClass(error, fault));
        EXPECT_EQ(error.Message(), MessageOf(fault));
    }
}

// Division ---------------------------------------------------------------------------------------

struct FaultyDivision {
    const char* name;
    Extended a;
    Extended b;
    Fault fault;
};

// Shows only the two operands; the case's name already appears in the test name.
void PrintTo(const FaultyDivision& c, std::ostream* out) {
    PrintTo(c.a, out);
    *out << " / ";
    PrintTo(c.b, out);
}

class DivisionFaultTest : public ::testing::TestWithParam<FaultyDivision> {};

TEST_P(DivisionFaultTest, RaisesTheFaultsErrorAndMessage) {
    const FaultyDivision& c = GetParam();
    ExpectFault([&] { DivideExtended(c.a, c.b); }, c.fault);
}

// kNegativeZero is a zero with its sign set, and kHalf is 1 x 2^-1.
const Extended kZero = Integer(0);
const Extended kNegativeZero = Binary(true, 0);
const Extended kHalf = Binary(false, 1, -1);

// A zero divisor of either sign gives kZeroDivide, or kInvalidOp when the dividend is zero as
// well. Dividing the largest value by 0.5 doubles it past the range, and 2^13300 / 2^-13300 =
// 2^26600 is far beyond it.
const std::vector<FaultyDivision> kFaultyDivisions = {
    {"PositiveByZero", Integer(3000), kZero, Fault::kZeroDivide},
    {"NegativeByZero", Integer(-3000), kZero, Fault::kZeroDivide},
    {"ByNegativeZero", Integer(1), kNegativeZero, Fault::kZeroDivide},
    {"SmallestByZero", kSmallest, kZero, Fault::kZeroDivide},
    {"ZeroByZero", kZero, kZero, Fault::kInvalidOp},
    {"NegativeZeroByZero", kNegativeZero, kZero, Fault::kInvalidOp},
    {"LargestByHalf", kLargest, kHalf, Fault::kOverflow},
    {"NegativeLargestByHalf", Binary(true, ~uint64_t{0}, Extended::kMaxExponent - 63), kHalf,
     Fault::kOverflow},
    {"HugeByTiny", Binary(false, 1, 13300), Binary(false, 1, -13300), Fault::kOverflow},
};

// Test names come from the name field, so each one must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Faults, DivisionFaultTest, ::testing::ValuesIn(kFaultyDivisions),
                         [](const auto& info) { return std::string(info.param.name); });

// 1 / 3 rounded to double has 53 bits, 0x15555555555555 x 2^-54. The extended quotient must differ
// from it, which shows the division does not pass through double.
TEST(DivisionTest, KeepsTheExtendedSignificand) {
    const Extended third = DivideExtended(Integer(1), Integer(3));
    EXPECT_NE(third, Binary(false, 0x15555555555555, -54));  // 1 / 3 as a double
    // 0.0101... in binary: the bits after the 64th are 1010..., so the last one rounds up.
    EXPECT_EQ(third, Binary(false, 0xAAAAAAAAAAAAAAAB, -65));
}

// The extended type has no denormals: what falls below the range is zero, without an error.
TEST(DivisionTest, UnderflowPassesSilently) {
    // Worked cases: 2^(min+2) / 4 is exactly kSmallest, while kSmallest / 4 falls below the range
    // and gives zero. The value -1 / 2^16383 = -2^-16383 is also below the range and gives a
    // negative zero. The sign of a zero result is the sign of the dividend times that of the
    // divisor, so 0 / -5 is -0.
    EXPECT_EQ(DivideExtended(Binary(false, 1, Extended::kMinExponent + 2), Integer(4)), kSmallest);
    EXPECT_EQ(DivideExtended(kSmallest, Integer(4)), kZero);
    EXPECT_EQ(DivideExtended(Integer(-1), Binary(false, 1, 16383)), kNegativeZero);
    EXPECT_EQ(DivideExtended(kZero, Integer(5)), kZero);
    EXPECT_EQ(DivideExtended(kZero, Integer(-5)), kNegativeZero);
    EXPECT_EQ(DivideExtended(kLargest, Integer(1)), kLargest);
}

// Every quotient, also at the ends of the range, is the one the library's division gives. The
// first case that disagrees ends the test, so that a fault shows once, not thousands of times.
TEST(DivisionTest, AgreesWithTheLibrary) {
    // Operand a is about 2^power. Operand b is about 2^64 or about 2^(64 - power). With power near
    // the top of the range, a / b leaves it at the top and b / a at the bottom; bit 8 of bits
    // chooses which of them is the dividend. Bits 1 and 2 set the signs.
    std::mt19937_64 random(20240901);
    std::uniform_int_distribution<int64_t> near_range_end(Extended::kMaxExponent - 80,
                                                          Extended::kMaxExponent);
    for (int run = 0; run < 100000; ++run) {
        const uint64_t bits = random();
        // Mostly exponents whose quotient leaves the range at either end.
        const int64_t power = run % 4 == 0 ? int64_t(bits % 200) - 100 : near_range_end(random);
        const Extended a = Binary((bits & 1) != 0, random() | 1, power - 63);
        const Extended b = Binary((bits & 2) != 0, random() | 1, (bits & 4) != 0 ? 0 : -power);
        const Extended dividend = (bits & 8) != 0 ? a : b;
        const Extended divisor = (bits & 8) != 0 ? b : a;
        const std::optional<Extended> expected =
            FromLibrary(ToLibrary(dividend) / ToLibrary(divisor));
        // An empty library result is taken as overflow, so DivideExtended must raise EOverflow
        // there.
        if (!expected) {
            ASSERT_THROW(DivideExtended(dividend, divisor), EOverflow) << run;
            continue;
        }
        const Extended quotient = DivideExtended(dividend, divisor);
        // The library's zero below the range carries no sign.
        ASSERT_TRUE(quotient == *expected || (quotient.IsZero() && expected->IsZero()))
            << run << ": " << ::testing::PrintToString(dividend) << " / "
            << ::testing::PrintToString(divisor);
    }
}

// Exact values ------------------------------------------------------------------------------------

TEST(ExtendedTest, TakesTheTaxFactorsExactly) {
    // Every factor, including float's smallest normal, its smallest denormal 2^-149 and its
    // largest value, must convert exactly as the library converts it. All of these lie well inside
    // the extended range, so the denormal stays nonzero.
    for (const float factor : {
             1.03f,
             1.05f,
             1.0f,
             -2.5f,
             std::numeric_limits<float>::min(),
             std::numeric_limits<float>::denorm_min(),
             std::numeric_limits<float>::max(),
             0.0f,
         }) {
        EXPECT_EQ(ToLibrary(Extended::FromFloat(factor)), LibraryExtended(factor)) << factor;
    }
    // 0x3F83D70A and 0x3F866666: 1.0299999713897705078125 and 1.0499999523162841796875.
    EXPECT_EQ(Extended::FromFloat(1.03f), Binary(false, 0x83D70A, -23));
    EXPECT_EQ(Extended::FromFloat(1.05f), Binary(false, 0x866666, -23));
    // The sign of a float zero is kept.
    EXPECT_EQ(Extended::FromFloat(-0.0f), kNegativeZero);
}

// Infinities and NaN raise kInvalidOp instead of giving a value.
TEST(ExtendedTest, RefusesFloatsThatAreNotFinite) {
    ExpectFault([] { Extended::FromFloat(std::numeric_limits<float>::infinity()); },
                Fault::kInvalidOp);
    ExpectFault([] { Extended::FromFloat(-std::numeric_limits<float>::infinity()); },
                Fault::kInvalidOp);
    ExpectFault([] { Extended::FromFloat(std::numeric_limits<float>::quiet_NaN()); },
                Fault::kInvalidOp);
}

TEST(ExtendedTest, BinaryValuesOutsideTheRange) {
    // 1.5 x 2^-16383 lies below the range, 1.5 x 2^-16382 within it.
    EXPECT_TRUE(Binary(false, 3, -16384).IsZero());
    EXPECT_FALSE(Binary(false, 3, -16383).IsZero());
    // A value below the range becomes zero but keeps its sign.
    EXPECT_TRUE(Binary(true, 1, -20000).IsNegative());
    // 1 x 2^16384 raises kOverflow rather than being clamped to the largest value.
    ExpectFault([] { Binary(false, 1, 16384); }, Fault::kOverflow);
    // FromBinary normalizes, so 2 x 2^16382 and 1 x 2^16383 are the same in-range value.
    EXPECT_EQ(Binary(false, 2, 16382), Binary(false, 1, 16383));
}

// Rounding to an integer -------------------------------------------------------------------------

struct RoundingCase {
    const char* name;
    Extended value;
    int32_t rounded;
};

void PrintTo(const RoundingCase& c, std::ostream* out) { PrintTo(c.value, out); }

class RoundToInt32Test : public ::testing::TestWithParam<RoundingCase> {};

// Near the ends of int32, ties also round to even. HalfBelowLowestInt32 is -4294967297 / 2 =
// -2147483648.5 and rounds to the even -2147483648. HalfAboveLowestInt32 is -2147483647.5, which
// rounds to -2147483648 as well, so both stay in range.
TEST_P(RoundToInt32Test, RoundsToNearestTiesToEven) {
    EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().rounded);
}

// 2.5 and 3.5 are 0xA0.. and 0xE0.. x 2^-62, 0.5 is 0x80.. x 2^-64: their neighbours differ in
// the last bit.
const std::vector<RoundingCase> kRoundingCases = {
    {"TwoAndAHalfToEven", Binary(false, 5, -1), 2},
    {"ThreeAndAHalfToEven", Binary(false, 7, -1), 4},
    {"MinusTwoAndAHalfToEven", Binary(true, 5, -1), -2},
    {"MinusThreeAndAHalfToEven", Binary(true, 7, -1), -4},
    {"HalfToZero", kHalf, 0},
    {"OneAndAHalfToEven", Binary(false, 3, -1), 2},
    {"MinusHalfToZero", Binary(true, 1, -1), 0},
    {"NegativeZero", kNegativeZero, 0},
    {"JustBelowTwoAndAHalf", Binary(false, 0x9FFFFFFFFFFFFFFF, -62), 2},
    {"JustAboveTwoAndAHalf", Binary(false, 0xA000000000000001, -62), 3},
    {"JustBelowHalf", Binary(false, 0xFFFFFFFFFFFFFFFF, -65), 0},
    {"MinusJustBelowThreeAndAHalf", Binary(true, 0xDFFFFFFFFFFFFFFF, -62), -3},
    {"UnitPrice", NearestTo("95.238"), 95},
    {"JustAboveHighestInt32", NearestTo("2147483647.4"), 2147483647},
    {"HalfBelowLowestInt32", Binary(true, 4294967297, -1), std::numeric_limits<int32_t>::min()},
    {"HalfAboveLowestInt32", Binary(true, 4294967295, -1), std::numeric_limits<int32_t>::min()},
    {"Smallest", kSmallest, 0},
    {"Quarter", Binary(false, 1, -2), 0},
    {"JustBelowOne", Binary(false, 0xFFFFFFFFFFFFFFFF, -64), 1},
};

INSTANTIATE_TEST_SUITE_P(Values, RoundToInt32Test, ::testing::ValuesIn(kRoundingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundingFaultCase {
    const char* name;
    Extended value;
};

void PrintTo(const RoundingFaultCase& c, std::ostream* out) { PrintTo(c.value, out); }

class RoundToInt32FaultTest : public ::testing::TestWithParam<RoundingFaultCase> {};

TEST_P(RoundToInt32FaultTest, RefusesOutsideTheIntegerRange) {
    ExpectFault([&] { RoundToInt32(GetParam().value); }, Fault::kInvalidOp);
}

// 4294967295 / 2 = 2147483647.5 is a tie that rounds to the even 2147483648, one past the highest
// int32, so it raises. In the same way, -2147483648.6 rounds to -2147483649. TwoToThe63 needs
// every bit of the significand for its integer part.
const std::vector<RoundingFaultCase> kRoundingFaultCases = {
    {"HalfAboveHighestInt32", Binary(false, 4294967295, -1)},
    {"OneAboveHighestInt32", Integer(2147483648)},
    {"MoreThanHalfBelowLowestInt32", NearestTo("-2147483648.6")},
    {"OneBelowLowestInt32", Integer(-2147483649)},
    {"TenToThe30", NearestTo("1e30")},
    {"Largest", kLargest},
    {"NegativeLargest", Binary(true, ~uint64_t{0}, Extended::kMaxExponent - 63)},
    {"TwoToThe63", Binary(false, 1, 63)},
};

INSTANTIATE_TEST_SUITE_P(Faults, RoundToInt32FaultTest, ::testing::ValuesIn(kRoundingFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unit price: amount / fuel volume / tax factor, rounded -----------------------------------------

struct UnitPriceCase {
    const char* name;
    int64_t amount;
    int64_t fuel_volume;
    float tax_factor;
    std::optional<Extended> quotient;  // nothing: not checked
    int32_t unit_price;
};

void PrintTo(const UnitPriceCase& c, std::ostream* out) {
    *out << c.amount << " / " << c.fuel_volume << " / " << c.tax_factor;
}

class UnitPriceTest : public ::testing::TestWithParam<UnitPriceCase> {};

TEST_P(UnitPriceTest, DividesTwiceAndRoundsTiesToEven) {
    const UnitPriceCase& c = GetParam();
    // Each division rounds to the extended type, and the tax factor enters exactly as its float
    // value, not as the decimal it was written as.
    const Extended quotient =
        DivideExtended(DivideExtended(Integer(c.amount), Integer(c.fuel_volume)),
                       Extended::FromFloat(c.tax_factor));
    // The quotient is compared only where the case gives one; the rounded price is always checked.
    if (c.quotient) {
        EXPECT_EQ(quotient, *c.quotient);
    }
    EXPECT_EQ(RoundToInt32(quotient), c.unit_price);
}

// The first three quotients land exactly on halves only in extended precision with the
// single-precision tax factors.
const std::vector<UnitPriceCase> kUnitPriceCases = {
    {"TieToEvenDownFromTaxChange", 22020095, 8388608, 1.05f, Binary(false, 5, -1), 2},
    {"TieToEvenUpFromTaxChange", 30828133, 8388608, 1.05f, Binary(false, 7, -1), 4},
    {"TieToEvenBeforeTaxChange", 21600665, 8388608, 1.03f, Binary(false, 5, -1), 2},
    {"SampleFillUp", 3000, 30, 1.05f, std::nullopt, 95},
    {"NegativeAmount", -3000, 30, 1.05f, std::nullopt, -95},
    {"BeforeTaxChange", 2575, 25, 1.03f, std::nullopt, 100},
};

// Worked cases: 3000 / 30 = 100, divided by 1.0499999523... gives about 95.238, which rounds to
// 95. 2575 / 25 = 103, divided by 1.0299999713... gives about 100.0000028, which rounds to 100.
INSTANTIATE_TEST_SUITE_P(Fixtures, UnitPriceTest, ::testing::ValuesIn(kUnitPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Eighteen significant digits ------------------------------------------------------------------

std::string DigitsText(const SignificantDigits& significant) {
    // Pads the digits with leading zeros to kCount and appends the decimal exponent; zero gives
    // eighteen zeros and "e0".
    const std::string digits = std::to_string(significant.digits);
    return std::string(SignificantDigits::kCount - digits.size(), '0') + digits + "e" +
           std::to_string(significant.exponent);
}

// The library's 18 digits, "d.ddddddddddddddddde+x", in the same form.
std::string LibraryDigitsText(Extended value) {
    // The value is rebuilt with its sign cleared, because the digits carry no sign. The first
    // digit and the 17 digits after the point are joined. The exponent starts at index 20 and is
    // read with stoi, so its sign and any leading zeros fall away.
    const std::string text =
        ScientificText(Binary(false, value.Significand(), int64_t{value.Exponent()} - 63), 18);
    return text.substr(0, 1) + text.substr(2, 17) + "e" +
           std::to_string(std::stoi(text.substr(20)));
}

// Exact ties at the 18th digit, values in and around the exact path's range, and values over the
// whole range: the same digits as the library's. The first case that disagrees ends the test.
TEST(EighteenDigitsTest, AgreeWithTheLibrary) {
    std::mt19937_64 random(18);
    for (int run = 0; run < 100000; ++run) {
        Extended value;
        // The cases cycle through exact ties, exponents from -100 to 9 with full 64-bit
        // significands, and odd significands spread over roughly ±16000 binary powers.
        switch (run % 3) {
            case 0:
                value = EighteenDigitTie(random, false);
                break;
            case 1:  // the exact path's range and a little beyond it
                value = Binary((run & 4) != 0, random(), int64_t(random() % 110) - 100);
                break;
            default:
                value = Binary(false, random() | 1, int64_t(random() % 32000) - 16000 - 63);
        }
        ASSERT_EQ(DigitsText(EighteenDigitsOf(value)), LibraryDigitsText(value))
            << ::testing::PrintToString(value);
    }
    // The exponent belongs to the first digit: the largest value is 1.18973149535723177 x 10^4932.
    EXPECT_EQ(DigitsText(EighteenDigitsOf(kLargest)), "118973149535723177e4932");
    EXPECT_EQ(DigitsText(EighteenDigitsOf(Integer(0))), "000000000000000000e0");
}

}  // namespace
}  // namespace rozuduzod
