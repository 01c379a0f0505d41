#include "core/numbers/extended.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/errors/errors.hpp"
#include "core/numbers/extended_library.hpp"
#include "core/numbers/powers.hpp"

namespace rozuduzod {
namespace {

// Products and quotients of two 64-bit significands, exactly.
__extension__ using Wide = unsigned __int128;

constexpr int kSignificandBits = 64;

// 5^0 .. 5^27, all within 64 bits: 10^k = 5^k x 2^k is then an exact extended value.
constexpr std::array<uint64_t, 28> kPowersOfFive = PowersOf<5, 28>();

static_assert(Extended::kLargestExactPowerOfTen == kPowersOfFive.size() - 1);

int BitLength(Wide value) {
    const auto high = static_cast<uint64_t>(value >> kSignificandBits);
    if (high != 0) {
        return 2 * kSignificandBits - std::countl_zero(high);
    }
    return kSignificandBits - std::countl_zero(static_cast<uint64_t>(value));
}

// (-1)^negative x significand x 2^power, one unit of the last bit more when `up`.
Extended RoundedUp(bool negative, uint64_t significand, int64_t power, bool up) {
    if (up && ++significand == 0) {  // all ones rounded up: the next power of two
        return Extended::FromBinary(negative, uint64_t{1} << (kSignificandBits - 1), power + 1);
    }
    return Extended::FromBinary(negative, significand, power);
}

// (-1)^negative x `wide` x 2^power rounded to the 64-bit significand, ties to even.
Extended Rounded(bool negative, Wide wide, int64_t power) {
    const int dropped = std::max(BitLength(wide) - kSignificandBits, 0);
    if (dropped == 0) {
        return Extended::FromBinary(negative, static_cast<uint64_t>(wide), power);
    }
    const auto significand = static_cast<uint64_t>(wide >> dropped);
    const Wide rest = wide & ((Wide{1} << dropped) - 1);
    const Wide half = Wide{1} << (dropped - 1);
    return RoundedUp(negative, significand, power + dropped,
                     rest > half || (rest == half && (significand & 1) != 0));
}

// (-1)^negative x (a / b) x 2^power for significands whose top bits are set. One 128-by-64-bit
// integer division gives 65 bits of quotient; the last of them and the remainder decide the
// rounding.
Extended RoundedQuotient(bool negative, uint64_t a, uint64_t b, int64_t power) {
    // a / b lies between 1/2 and 2, so the quotient of a x 2^64 has 64 or 65 bits.
    const Wide numerator = Wide{a} << kSignificandBits;
    Wide quotient = numerator / b;
    auto remainder = static_cast<uint64_t>(numerator - quotient * b);
    power -= kSignificandBits;
    if (a < b) {
        // Only 64 bits: one more from the remainder.
        const bool bit = remainder >= b - remainder;
        remainder = bit ? remainder - (b - remainder) : remainder + remainder;
        quotient = (quotient << 1) | Wide{bit};
        --power;
    }
    const auto significand = static_cast<uint64_t>(quotient >> 1);
    const bool half_or_more = (quotient & 1) != 0;
    return RoundedUp(negative, significand, power + 1,
                     half_or_more && (remainder != 0 || (significand & 1) != 0));
}

// The digits of a decimal number from its first to its last non-zero digit, across the
// separator.
class SignificantRun {
  public:
    explicit SignificantRun(const DecimalNumber& number)
        : integer_(number.integer_digits), fraction_(number.fraction_digits) {
        first_ = integer_.find_first_not_of('0');
        if (first_ == std::string_view::npos) {
            const size_t in_fraction = fraction_.find_first_not_of('0');
            first_ =
                in_fraction == std::string_view::npos ? Length() : integer_.size() + in_fraction;
        }
        const size_t in_fraction = fraction_.find_last_not_of('0');
        last_ = in_fraction != std::string_view::npos ? integer_.size() + in_fraction
                                                      : integer_.find_last_not_of('0');
        power_of_last_ = number.exponent - static_cast<int64_t>(fraction_.size()) +
                         static_cast<int64_t>(Length() - 1 - last_);
    }

    bool IsZero() const { return first_ == Length(); }
    size_t Count() const { return last_ - first_ + 1; }
    // The power of ten the last digit stands for.
    int64_t PowerOfLast() const { return power_of_last_; }
    // Calls `take` with each digit from the first to the last non-zero one, or the first `limit`.
    template <typename Take>
    void ForEachDigit(size_t limit, Take take) const {
        const size_t end = first_ + std::min(Count(), limit);
        for (size_t at = first_; at < std::min(end, integer_.size()); ++at) {
            take(integer_[at]);
        }
        for (size_t at = std::max(first_, integer_.size()); at < end; ++at) {
            take(fraction_[at - integer_.size()]);
        }
    }

  private:
    size_t Length() const { return integer_.size() + fraction_.size(); }

    std::string_view integer_;
    std::string_view fraction_;
    size_t first_ = 0;
    size_t last_ = 0;
    int64_t power_of_last_ = 0;
};

uint64_t IntegerOf(const SignificantRun& run) {
    uint64_t integer = 0;
    run.ForEachDigit(kDigitsIn64Bits, [&integer](char digit) {
        integer = integer * 10 + static_cast<uint64_t>(digit - '0');
    });
    return integer;
}

// A value halfway between two neighbouring extended values has at most 11,516 significant
// digits (the one below the smallest value: 65 bits times 5^16447). Digits beyond these only
// tell whether the number lies above such a point, which one more non-zero digit tells as well.
constexpr size_t kHalfwayDigitLimit = 11600;
// Numbers from 10^4933 on lie beyond the range, numbers below 10^-4960 below it.
constexpr int64_t kLeadingPowerBeyondRange = 4933;
constexpr int64_t kLeadingPowerBelowRange = -4961;

// Long digit strings and large powers of ten: the library reads the digits as one integer
// (which it does exactly, rounding once) times a power of ten.
std::optional<Extended> NearestByLibrary(bool negative, const SignificantRun& run) {
    const int64_t leading_power = run.PowerOfLast() + static_cast<int64_t>(run.Count()) - 1;
    if (leading_power >= kLeadingPowerBeyondRange) {
        return std::nullopt;
    }
    if (leading_power <= kLeadingPowerBelowRange) {
        return Extended::FromBinary(negative, 0, 0);
    }
    const size_t kept = std::min(run.Count(), kHalfwayDigitLimit);
    std::string text;
    text.reserve(kept + 24);
    text += negative ? '-' : '+';
    run.ForEachDigit(kept, [&text](char digit) { text += digit; });
    int64_t power = run.PowerOfLast() + static_cast<int64_t>(run.Count() - kept);
    if (kept < run.Count()) {
        text += '1';
        --power;
    }
    char power_text[24] = {'e'};
    text.append(power_text,
                std::to_chars(power_text + 1, power_text + sizeof power_text, power).ptr);
    const std::optional<Extended> value = FromLibrary(LibraryExtended(text));
    // The library's zero below the range has lost the number's sign.
    if (value && value->IsZero()) {
        return Extended::FromBinary(negative, 0, 0);
    }
    return value;
}

constexpr uint64_t kTenToThe17 = 100000000000000000;
constexpr uint64_t kTenToThe18 = 10 * kTenToThe17;

// The powers of two whose magnitudes EighteenDigitsExactly takes: about 1.2e-10 to 1.2e18.
constexpr int32_t kExactDigitsMinExponent = -33;
constexpr int32_t kExactDigitsMaxExponent = 59;

// Where most distances, volumes and economies lie, the 18 digits come from one exact integer
// product: magnitude x 10^scale = significand x 5^scale x 2^(exponent - 63 + scale), with the
// scale that leaves 18 or 19 integer digits; the bits or the digit dropped decide the rounding.
std::optional<SignificantDigits> EighteenDigitsExactly(Extended value) {
    const int32_t exponent = value.Exponent();
    if (exponent < kExactDigitsMinExponent || exponent > kExactDigitsMaxExponent) {
        return std::nullopt;
    }
    // floor(exponent x log10(2)), exact for these exponents (C++20 shifts a negative value
    // arithmetically, rounding down): the magnitude's leading digit stands for 10^estimate or
    // 10^(estimate + 1).
    // cppcheck-suppress shiftNegativeLHS
    const int32_t estimate = (exponent * 78913) >> 18;
    const int32_t scale = 17 - estimate;
    const Wide product = Wide{value.Significand()} * kPowersOfFive[static_cast<size_t>(scale)];
    const int shift = 63 - exponent - scale;
    auto integer = static_cast<uint64_t>(product >> shift);
    const Wide rest = product & ((Wide{1} << shift) - 1);
    int32_t decimal_exponent = estimate;
    bool round_up = false;
    if (integer >= kTenToThe18) {
        const uint64_t dropped = integer % 10;
        integer /= 10;
        ++decimal_exponent;
        round_up = dropped > 5 || (dropped == 5 && (rest != 0 || (integer & 1) != 0));
    } else {
        const Wide half = Wide{1} << (shift - 1);
        round_up = rest > half || (rest == half && (integer & 1) != 0);
    }
    if (round_up && ++integer == kTenToThe18) {
        integer = kTenToThe17;
        ++decimal_exponent;
    }
    return SignificantDigits{integer, decimal_exponent};
}

// Other magnitudes: the library writes them, rounded to nearest with ties to even, as
// "d.ddddddddddddddddde+x" or "...e-x".
SignificantDigits EighteenDigitsByLibrary(Extended value) {
    const std::string text = ScientificText(
        Extended::FromBinary(false, value.Significand(), int64_t{value.Exponent()} - 63),
        SignificantDigits::kCount);
    SignificantDigits significant;
    for (const char digit : text.substr(0, 1) + text.substr(2, SignificantDigits::kCount - 1)) {
        significant.digits = significant.digits * 10 + static_cast<uint64_t>(digit - '0');
    }
    const size_t exponent_at = text.find('e') + 1;
    const bool negative_exponent = text[exponent_at] == '-';
    int32_t exponent = 0;
    std::from_chars(text.data() + exponent_at + 1, text.data() + text.size(), exponent);
    significant.exponent = negative_exponent ? -exponent : exponent;
    return significant;
}

// |value| rounded to the nearest integer, ties to even, while below 2^63.
std::optional<uint64_t> NearestInteger(Extended value) {
    const int32_t exponent = value.Exponent();
    if (value.IsZero() || exponent < -1) {
        return 0;
    }
    if (exponent >= kSignificandBits - 1) {
        return std::nullopt;
    }
    const int fraction_bits = kSignificandBits - 1 - exponent;  // 1 to 64
    const Wide significand = value.Significand();
    auto integer = static_cast<uint64_t>(significand >> fraction_bits);
    const Wide rest = significand & ((Wide{1} << fraction_bits) - 1);
    const Wide half = Wide{1} << (fraction_bits - 1);
    if (rest > half || (rest == half && (integer & 1) != 0)) {
        ++integer;
    }
    return integer;
}

}  // namespace

Extended Extended::FromBinary(bool negative, uint64_t integer, int64_t power) {
    Extended value;
    value.negative_ = negative;
    if (integer == 0) {
        return value;
    }
    const int shift = std::countl_zero(integer);
    const int64_t exponent = power + (kSignificandBits - 1 - shift);
    if (exponent > kMaxExponent) {
        throw EOverflow();
    }
    if (exponent < kMinExponent) {
        return value;
    }
    value.significand_ = integer << shift;
    value.exponent_ = static_cast<int32_t>(exponent);
    return value;
}

Extended Extended::FromFloat(float value) {
    static_assert(std::numeric_limits<float>::is_iec559, "float is IEEE 754 single precision");
    if (!std::isfinite(value)) {
        throw EInvalidOp();
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const uint32_t biased_exponent = (bits >> 23) & 0xFF;
    const uint32_t fraction = bits & 0x7FFFFF;
    // A normal value is (2^23 + fraction) x 2^(biased exponent - 150), a denormal one
    // fraction x 2^-149.
    if (biased_exponent == 0) {
        return FromBinary(negative, fraction, -149);
    }
    return FromBinary(negative, (uint32_t{1} << 23) | fraction,
                      static_cast<int64_t>(biased_exponent) - 150);
}

std::optional<Extended> Extended::Nearest(const DecimalNumber& number) {
    const SignificantRun run(number);
    if (run.IsZero()) {
        return FromBinary(number.negative, 0, 0);
    }
    const int64_t power = run.PowerOfLast();
    if (run.Count() <= kDigitsIn64Bits && power >= -kLargestExactPowerOfTen &&
        power <= kLargestExactPowerOfTen) {
        return ExactlyScaled(number.negative, IntegerOf(run), static_cast<int>(power));
    }
    return NearestByLibrary(number.negative, run);
}

Extended Extended::ExactlyScaled(bool negative, uint64_t integer, int power) {
    if (integer == 0) {
        return FromBinary(negative, 0, 0);
    }
    if (power >= 0) {
        return Rounded(negative, Wide{integer} * kPowersOfFive[static_cast<size_t>(power)], power);
    }
    const uint64_t five = kPowersOfFive[static_cast<size_t>(-power)];
    const int integer_shift = std::countl_zero(integer);
    const int five_shift = std::countl_zero(five);
    return RoundedQuotient(negative, integer << integer_shift, five << five_shift,
                           int64_t{power} - integer_shift + five_shift);
}

// The faults are found by testing the operands; the quotient comes from exact integer
// arithmetic, and FromBinary finds it beyond the range (EOverflow) or below it (zero).
Extended DivideExtended(Extended a, Extended b) {
    if (b.IsZero()) {
        if (a.IsZero()) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsZero()) {
        return Extended::FromBinary(negative, 0, 0);
    }
    return RoundedQuotient(negative, a.Significand(), b.Significand(),
                           int64_t{a.Exponent()} - b.Exponent());
}

int32_t RoundToInt32(Extended value) {
    const std::optional<uint64_t> magnitude = NearestInteger(value);
    const uint64_t limit = value.IsNegative() ? uint64_t{2147483648u} : uint64_t{2147483647u};
    if (!magnitude || *magnitude > limit) {
        throw EInvalidOp();
    }
    const auto signed_magnitude = static_cast<int64_t>(*magnitude);
    return static_cast<int32_t>(value.IsNegative() ? -signed_magnitude : signed_magnitude);
}

SignificantDigits EighteenDigitsOf(Extended value) {
    if (value.IsZero()) {
        return SignificantDigits{};
    }
    if (std::optional<SignificantDigits> exact = EighteenDigitsExactly(value)) {
        return *exact;
    }
    return EighteenDigitsByLibrary(value);
}

}  // namespace rozuduzod
