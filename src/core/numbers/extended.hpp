#pragma once
// The extended type the unit prices and fuel economies are defined in: a 64-bit significand,
// results rounded to nearest with ties to even, a power of two from -16382 to 16383 and no
// denormals. It is our own, so that every processor writes the same converted log to the last
// digit. It holds only what the conversions make: finite values, read from texts, divided and
// rounded.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rozuduzod {

// A number as a text spells it: sign, integer digits, fraction digits, power of ten.
struct DecimalNumber {
    bool negative = false;
    std::string_view integer_digits;
    std::string_view fraction_digits;
    int64_t exponent = 0;
};

// The 18 significant decimal digits of a magnitude as one integer from 10^17 to 10^18 - 1 (0
// for zero): value = digits x 10^(exponent - 17).
struct SignificantDigits {
    static constexpr int kCount = 18;
    uint64_t digits = 0;
    int32_t exponent = 0;
};

class Extended {
  public:
    // The powers of two the significand's top bit may stand for.
    static constexpr int32_t kMinExponent = -16382;
    static constexpr int32_t kMaxExponent = 16383;

    // Positive zero.
    constexpr Extended() = default;

    // (-1)^negative x integer x 2^power, which is exact within the range; zero below the range,
    // EOverflow beyond it.
    static Extended FromBinary(bool negative, uint64_t integer, int64_t power);

    // A single-precision value, exactly (the tax factors); EInvalidOp for one that is not finite.
    static Extended FromFloat(float value);

    // The value nearest to the number, ties to even; nothing beyond the range; zero, with the
    // number's sign, below it.
    static std::optional<Extended> Nearest(const DecimalNumber& number);

    // (-1)^negative x integer x 10^power, rounded to nearest, ties to even, for |power| up to
    // kLargestExactPowerOfTen: both factors are exact, so one rounding gives the nearest value.
    static constexpr int kLargestExactPowerOfTen = 27;
    static Extended ExactlyScaled(bool negative, uint64_t integer, int power);

    bool IsZero() const { return significand_ == 0; }
    // The sign, also of a zero.
    bool IsNegative() const { return negative_; }
    // value = significand x 2^(exponent - 63); the significand's top bit is set unless zero.
    uint64_t Significand() const { return significand_; }
    int32_t Exponent() const { return exponent_; }

    // The same sign, significand and exponent: a negative zero differs from a positive one.
    friend bool operator==(const Extended&, const Extended&) = default;

  private:
    uint64_t significand_ = 0;
    int32_t exponent_ = 0;
    bool negative_ = false;
};

// a / b rounded to nearest, ties to even. Raises EZeroDivide for a non-zero value divided by
// zero, EInvalidOp for 0 / 0, EOverflow beyond the extended range; a quotient below the range is
// zero.
Extended DivideExtended(Extended a, Extended b);

// `value` rounded to the nearest integer, ties to even; EInvalidOp outside the 32-bit range.
int32_t RoundToInt32(Extended value);

// The 18 significant digits of |value|, rounded to nearest with ties to even; all zeros with
// exponent 0 for zero.
SignificantDigits EighteenDigitsOf(Extended value);

}  // namespace rozuduzod
