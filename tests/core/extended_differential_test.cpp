// The extended type against the x87 extended type, which x86-64 computes in hardware with the
// same 64-bit significand and rounding: an independent reference for reading decimal texts,
// dividing, rounding to an integer and writing fixed-point texts, on many random cases per run.
// The two differ only below the range, where x87 keeps denormals and the extended type has
// zero; the reference's denormals are therefore taken as zero.

#include <gtest/gtest.h>

#include <cfloat>

#include "core/numbers/extended.hpp"

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "core/errors/errors.hpp"
#include "core/numbers/number_text.hpp"
#include "tests/core/extended_values.hpp"

// Cases of each kind per run; the sanitizer build runs fewer.
#ifndef ROZUDUZOD_DIFFERENTIAL_CASES
#define ROZUDUZOD_DIFFERENTIAL_CASES 1000000
#endif

namespace rozuduzod {
namespace {

constexpr int kCases = ROZUDUZOD_DIFFERENTIAL_CASES;
constexpr int kFailuresShown = 10;

long double ToX87(Extended value) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(value.Significand()), value.Exponent() - 63);
    return value.IsNegative() ? -magnitude : magnitude;
}

// The reference's finite value in the extended type; its denormals become zero.
Extended FromX87(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 64));
    return Extended::FromBinary(std::signbit(value), significand, int64_t{exponent} - 64);
}

// Counts the disagreements of one kind and names the first few, with the seed that repeats them.
class Disagreements {
  public:
    explicit Disagreements(uint64_t seed) : seed_(seed) {}

    void Add(int run, const std::string& what) {
        if (++count_ <= kFailuresShown) {
            ADD_FAILURE() << "seed " << seed_ << ", case " << run << ": " << what;
        }
    }

    ~Disagreements() { EXPECT_EQ(count_, 0) << "disagreements with seed " << seed_; }

    Disagreements(const Disagreements&) = delete;
    Disagreements& operator=(const Disagreements&) = delete;

  private:
    uint64_t seed_;
    int count_ = 0;
};

std::string Show(Extended value) { return ::testing::PrintToString(value); }

std::string Show(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// Reading ----------------------------------------------------------------------------------------

// 1 to 25 digits, a separator anywhere or nowhere, and an exponent that is mostly absent or small
// and otherwise reaches beyond both ends of the range.
std::string RandomDecimalText(std::mt19937_64& random) {
    std::string text;
    if (random() % 2 == 0) {
        text += random() % 4 == 0 ? '+' : '-';
    }
    const auto digits = static_cast<size_t>(1 + random() % 25);
    const auto separator_at = static_cast<size_t>(random() % (digits + 2));
    for (size_t at = 0; at < digits; ++at) {
        if (at == separator_at) {
            text += '.';
        }
        // Runs of zeros and nines make ties and carries more likely.
        const uint64_t kind = random() % 8;
        text += static_cast<char>(kind == 0 ? '0' : kind == 1 ? '9' : '0' + random() % 10);
    }
    switch (random() % 4) {
        case 0:
            text += 'e';
            text += std::to_string(static_cast<int64_t>(random() % 61) - 30);
            break;
        case 1:
            text += 'E';
            text += std::to_string(static_cast<int64_t>(random() % 9930) - 4965);
            break;
        default:
            break;
    }
    return text;
}

TEST(ExtendedDifferentialTest, ReadsDecimalTextsAsX87Does) {
    constexpr uint64_t kSeed = 4932;
    std::mt19937_64 random(kSeed);
    Disagreements disagreements(kSeed);
    for (int run = 0; run < kCases; ++run) {
        const std::string text = RandomDecimalText(random);
        const long double reference = std::strtold(text.c_str(), nullptr);
        std::optional<Extended> value;
        try {
            value = ReadDecimalText(text, '.');
        } catch (const EConvertError&) {
        }
        const std::optional<Extended> expected =
            std::isinf(reference) ? std::nullopt : std::optional<Extended>(FromX87(reference));
        if (value != expected) {
            disagreements.Add(run, "\"" + text + "\" reads as " +
                                       (value ? Show(*value) : "nothing") + ", x87 " +
                                       Show(reference));
        }
    }
}

// Division ---------------------------------------------------------------------------------------

// A significand with its top bit set, and mostly the powers of two of ordinary amounts, volumes
// and distances; otherwise any within the range, or zero.
Extended RandomOperand(std::mt19937_64& random) {
    const bool negative = random() % 8 == 0;
    const uint64_t kind = random() % 16;
    if (kind == 0) {
        return Extended::FromBinary(negative, 0, 0);
    }
    const uint64_t significand = random() | (uint64_t{1} << 63);
    const int64_t exponent =
        kind < 12 ? static_cast<int64_t>(random() % 80) - 20
                  : Extended::kMinExponent +
                        static_cast<int64_t>(random() %
                                             (Extended::kMaxExponent - Extended::kMinExponent + 1));
    // Short significands, as texts with few digits give, half of the time.
    const int dropped_bits = random() % 2 == 0 ? static_cast<int>(random() % 60) : 0;
    return Extended::FromBinary(negative, significand >> dropped_bits,
                                exponent - 63 + dropped_bits);
}

// A quotient, or the fault that took its place.
struct Outcome {
    Extended quotient;
    std::string fault;

    std::string Text() const { return fault.empty() ? Show(quotient) : fault; }
    bool operator==(const Outcome&) const = default;
};

TEST(ExtendedDifferentialTest, DividesAsX87Does) {
    constexpr uint64_t kSeed = 16383;
    std::mt19937_64 random(kSeed);
    Disagreements disagreements(kSeed);
    for (int run = 0; run < kCases; ++run) {
        const Extended a = RandomOperand(random);
        const Extended b = RandomOperand(random);
        Outcome outcome;
        try {
            outcome.quotient = DivideExtended(a, b);
        } catch (const EZeroDivide&) {
            outcome.fault = "EZeroDivide";
        } catch (const EInvalidOp&) {
            outcome.fault = "EInvalidOp";
        } catch (const EOverflow&) {
            outcome.fault = "EOverflow";
        }
        const long double quotient = ToX87(a) / ToX87(b);
        Outcome expected;
        if (b.IsZero()) {
            expected.fault = a.IsZero() ? "EInvalidOp" : "EZeroDivide";
        } else if (std::isinf(quotient)) {
            expected.fault = "EOverflow";
        } else {
            expected.quotient = FromX87(quotient);
        }
        if (outcome != expected) {
            disagreements.Add(run, Show(a) + " / " + Show(b) + " gives " + outcome.Text() +
                                       ", x87 " + expected.Text());
        }
    }
}

// Rounding to an integer -------------------------------------------------------------------------

// Halves, their neighbours a few steps of the last bit away, and values across and beyond the
// 32-bit range.
Extended RandomRoundingValue(std::mt19937_64& random) {
    const bool negative = random() % 2 == 0;
    const uint64_t halves = random() % (uint64_t{1} << (2 + random() % 33));
    if (halves == 0) {
        return Extended::FromBinary(negative, 0, 0);
    }
    const int spare = std::countl_zero(halves);
    const int64_t steps = random() % 2 == 0 ? 0 : static_cast<int64_t>(random() % 7) - 3;
    return Extended::FromBinary(negative, (halves << spare) + static_cast<uint64_t>(steps),
                                -1 - int64_t{spare});
}

TEST(ExtendedDifferentialTest, RoundsToIntegersAsX87Does) {
    constexpr uint64_t kSeed = 2147483647;
    std::mt19937_64 random(kSeed);
    Disagreements disagreements(kSeed);
    for (int run = 0; run < kCases; ++run) {
        const Extended value = RandomRoundingValue(random);
        std::string outcome;
        try {
            outcome = std::to_string(RoundToInt32(value));
        } catch (const EInvalidOp&) {
            outcome = "EInvalidOp";
        }
        // nearbyint rounds in the current mode: to nearest, ties to even.
        const long double reference = std::nearbyint(ToX87(value));
        const std::string expected = reference >= -2147483648.0L && reference <= 2147483647.0L
                                         ? std::to_string(static_cast<int32_t>(reference))
                                         : "EInvalidOp";
        if (outcome != expected) {
            disagreements.Add(run, Show(value) + " rounds to " + outcome + ", x87 to " + expected);
        }
    }
}

// Fixed-point texts ------------------------------------------------------------------------------

// The fixed-point text by its rule, from the 18 significant digits printf gives of x87's value.
std::string ReferenceFixedText(long double value, int width, int decimals) {
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.17Le", std::fabs(value));
    const std::string digits = std::string(1, scientific[0]) + std::string(scientific + 2, 17);
    const int power = std::atoi(std::strchr(scientific, 'e') + 1);
    // The digits of |value| x 10^decimals, rounded by the first dropped digit.
    const int kept = power + 1 + decimals;
    std::string scaled;
    if (kept >= 18) {
        scaled = digits + std::string(static_cast<size_t>(kept - 18), '0');
    } else if (kept >= 0) {
        scaled = '0';
        scaled += digits.substr(0, static_cast<size_t>(kept));
        if (digits[static_cast<size_t>(kept)] >= '5') {
            size_t at = scaled.size();
            while (scaled[--at] == '9') {
                scaled[at] = '0';
            }
            ++scaled[at];
        }
    }
    scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
    const bool negative = std::signbit(value) && !scaled.empty();
    if (scaled.size() <= static_cast<size_t>(decimals)) {
        scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
    }
    std::string text = negative ? "-" : "";
    text += scaled.substr(0, scaled.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        text += '.' + scaled.substr(scaled.size() - static_cast<size_t>(decimals));
    }
    if (text.size() < static_cast<size_t>(width)) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

// Mostly values of the size of distances, volumes and economies, and exact ties at the 18th
// digit (odd multiples of 2^-k whose 19th digit is their last, a 5); otherwise any.
Extended RandomWrittenValue(std::mt19937_64& random) {
    const bool negative = random() % 4 == 0;
    switch (random() % 8) {
        case 0:
        case 1:
            return EighteenDigitTie(random, negative);
        case 2:
            return Extended::FromBinary(
                negative, random(),
                Extended::kMinExponent +
                    static_cast<int64_t>(random() %
                                         (Extended::kMaxExponent - Extended::kMinExponent - 63)));
        default:
            return Extended::FromBinary(negative, random(),
                                        static_cast<int64_t>(random() % 120) - 110);
    }
}

TEST(ExtendedDifferentialTest, WritesFixedPointTextsAsX87Does) {
    constexpr uint64_t kSeed = 18;
    std::mt19937_64 random(kSeed);
    Disagreements disagreements(kSeed);
    constexpr int kFormats[][2] = {{6, 1}, {6, 2}, {5, 2}, {1, 0}, {12, 4}};
    for (int run = 0; run < kCases; ++run) {
        const Extended value = RandomWrittenValue(random);
        const auto& format = kFormats[random() % std::size(kFormats)];
        const std::string text = FixedText(value, format[0], format[1], '.');
        const std::string expected = ReferenceFixedText(ToX87(value), format[0], format[1]);
        if (text != expected) {
            disagreements.Add(run, Show(value) + " with %" + std::to_string(format[0]) + "." +
                                       std::to_string(format[1]) + "f gives \"" + text +
                                       "\", x87 \"" + expected + "\"");
        }
    }
}

}  // namespace
}  // namespace rozuduzod

#else

TEST(ExtendedDifferentialTest, NeedsTheX87Reference) {
    GTEST_SKIP() << "this processor has no x87 extended type to compare with";
}

#endif
