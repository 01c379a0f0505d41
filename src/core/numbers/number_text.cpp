#include "core/numbers/number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "core/errors/errors.hpp"
#include "core/numbers/powers.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

// Walks a number text from its first byte to its end; a zero byte ends the text.
class TextCursor {
  public:
    explicit TextCursor(std::string_view text) : rest_(text.substr(0, text.find('\0'))) {}

    bool AtEnd() const { return rest_.empty(); }

    // Takes `byte` when it comes next.
    bool Take(char byte) {
        if (rest_.empty() || rest_.front() != byte) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    // Takes the blanks (0x20 only) that come next.
    void SkipBlanks() {
        while (Take(' ')) {
        }
    }

    // Takes "+" or "-" when it comes next; true for "-".
    bool TakeNegativeSign() {
        if (Take('-')) {
            return true;
        }
        Take('+');
        return false;
    }

    // Takes the run of bytes that `belongs` accepts, possibly none.
    template <typename Predicate>
    std::string_view TakeWhile(Predicate belongs) {
        size_t length = 0;
        while (length < rest_.size() && belongs(rest_[length])) {
            ++length;
        }
        std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return taken;
    }

    std::string_view TakeDigits() {
        return TakeWhile([](char byte) { return byte >= '0' && byte <= '9'; });
    }

  private:
    std::string_view rest_;
};

int HexDigitValue(char byte) {
    if (byte >= '0' && byte <= '9') {
        return byte - '0';
    }
    if (byte >= 'A' && byte <= 'F') {
        return byte - 'A' + 10;
    }
    if (byte >= 'a' && byte <= 'f') {
        return byte - 'a' + 10;
    }
    return -1;
}

// Hex digits of a 32-bit pattern, taken as a signed value ("$FFFFFFFF" is -1).
std::optional<int32_t> HexDigitsValue(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char digit : digits) {
        if (value > 0x0FFFFFFFu) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint32_t>(HexDigitValue(digit));
    }
    return static_cast<int32_t>(value);
}

// Decimal digits with a sign; the magnitude goes up to 2147483647 for either sign.
std::optional<int32_t> DecimalDigitsValue(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint32_t magnitude = 0;
    for (char digit : digits) {
        if (magnitude > 214748364u) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<uint32_t>(digit - '0');
    }
    if (magnitude > 2147483647u) {
        return std::nullopt;
    }
    const auto value = static_cast<int32_t>(magnitude);
    return negative ? -value : value;
}

// Far beyond any power of ten the extended range can reach either way.
constexpr int64_t kExponentLimit = 100000;

// The exponent after "E" or "e": an optional sign and at least one digit.
std::optional<int64_t> TakeExponent(TextCursor& cursor) {
    const bool negative = cursor.TakeNegativeSign();
    const std::string_view digits = cursor.TakeDigits();
    if (digits.empty()) {
        return std::nullopt;
    }
    int64_t exponent = 0;
    for (char digit : digits) {
        exponent = std::min(exponent * 10 + (digit - '0'), kExponentLimit);
    }
    return negative ? -exponent : exponent;
}

std::optional<DecimalNumber> SplitDecimalText(std::string_view text, char decimal_separator) {
    TextCursor cursor(text);
    DecimalNumber parts;
    cursor.SkipBlanks();
    parts.negative = cursor.TakeNegativeSign();
    parts.integer_digits = cursor.TakeDigits();
    const bool has_separator = cursor.Take(decimal_separator);
    if (has_separator) {
        parts.fraction_digits = cursor.TakeDigits();
    }
    if (parts.integer_digits.empty() && !has_separator) {
        return std::nullopt;
    }
    if (cursor.Take('E') || cursor.Take('e')) {
        const std::optional<int64_t> exponent = TakeExponent(cursor);
        if (!exponent) {
            return std::nullopt;
        }
        parts.exponent = *exponent;
    }
    cursor.SkipBlanks();
    if (!cursor.AtEnd()) {
        return std::nullopt;
    }
    return parts;
}

// Up to nine decimal digits always fit a 32-bit integer.
constexpr size_t kUsualIntegerDigits = 9;

// 10^0 .. 10^19, all within 64 bits.
constexpr std::array<uint64_t, 20> kPowersOfTen = PowersOf<10, 20>();

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// A usual number text's number: (-1)^negative x integer x 10^-fraction_digits.
struct UsualDecimal {
    bool negative = false;
    uint64_t integer = 0;
    int fraction_digits = 0;
};

// The texts of the logs themselves ("350.5", " 30.00", "3000"): up to 19 digits, without an
// exponent, taken apart in one pass; nothing for every other text, which the general reading
// takes.
std::optional<UsualDecimal> ParseUsualDecimalText(std::string_view text, char decimal_separator) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto skip_blanks = [&] {
        while (at != end && *at == ' ') {
            ++at;
        }
    };
    // Takes a run of digits into `integer`; returns how many there were.
    uint64_t integer = 0;
    const auto take_digits = [&] {
        const char* const first = at;
        for (; at != end && IsDigit(*at); ++at) {
            integer = integer * 10 + static_cast<uint64_t>(*at - '0');
        }
        return static_cast<size_t>(at - first);
    };
    skip_blanks();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) {
        ++at;
    }
    const size_t integer_digits = take_digits();
    const bool separator = at != end && *at == decimal_separator;
    const size_t fraction_digits = separator ? (++at, take_digits()) : 0;
    skip_blanks();
    if (at != end || (integer_digits == 0 && !separator) ||
        integer_digits + fraction_digits > kDigitsIn64Bits) {
        return std::nullopt;
    }
    return UsualDecimal{negative, integer, static_cast<int>(fraction_digits)};
}

std::optional<Extended> ReadUsualDecimalText(std::string_view text, char decimal_separator) {
    const std::optional<UsualDecimal> usual = ParseUsualDecimalText(text, decimal_separator);
    if (!usual) {
        return std::nullopt;
    }
    return Extended::ExactlyScaled(usual->negative, usual->integer, -usual->fraction_digits);
}

// The integers of the logs themselves ("1998", "5", " 3"): up to nine decimal digits after
// blanks, read in one pass; nothing for every other text, which the general reading takes.
std::optional<int32_t> ReadUsualIntegerText(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    const size_t first = at;
    const size_t end = std::min(text.size(), first + kUsualIntegerDigits);
    int32_t value = 0;
    for (; at < end && IsDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
    }
    // A tenth digit, or anything else, is for the general reading.
    if (at != text.size() || at == first) {
        return std::nullopt;
    }
    return value;
}

// The readings of the other texts, kept apart so that the usual ones pay nothing for them.
[[gnu::noinline]] int32_t ReadAnyIntegerText(std::string_view text);
[[gnu::noinline]] Extended ReadAnyDecimalText(std::string_view text, char decimal_separator) {
    const std::optional<DecimalNumber> parts = SplitDecimalText(text, decimal_separator);
    const std::optional<Extended> value = parts ? Extended::Nearest(*parts) : std::nullopt;
    if (!value) {
        throw EConvertError(FormatMessage(Sjis("'%s' は浮動小数点数ではありません"), text));
    }
    return *value;
}

}  // namespace

std::optional<int32_t> TryReadIntegerText(std::string_view text) {
    if (const std::optional<int32_t> usual = ReadUsualIntegerText(text)) {
        return usual;
    }
    TextCursor cursor(text);
    cursor.SkipBlanks();
    std::optional<int32_t> value;
    if (cursor.Take('$')) {
        value =
            HexDigitsValue(cursor.TakeWhile([](char byte) { return HexDigitValue(byte) >= 0; }));
    } else {
        const bool negative = cursor.TakeNegativeSign();
        value = DecimalDigitsValue(cursor.TakeDigits(), negative);
    }
    return cursor.AtEnd() ? value : std::nullopt;
}

namespace {

int32_t ReadAnyIntegerText(std::string_view text) {
    const std::optional<int32_t> value = TryReadIntegerText(text);
    if (!value) {
        throw EConvertError(FormatMessage(Sjis("'%s' は整数ではありません"), text));
    }
    return *value;
}

}  // namespace

int32_t ReadIntegerText(std::string_view text) {
    if (const std::optional<int32_t> usual = ReadUsualIntegerText(text)) {
        return *usual;
    }
    return ReadAnyIntegerText(text);
}

Extended ReadDecimalText(std::string_view text, char decimal_separator) {
    if (const std::optional<Extended> usual = ReadUsualDecimalText(text, decimal_separator)) {
        return *usual;
    }
    return ReadAnyDecimalText(text, decimal_separator);
}

FixedPoint RoundToFixedPoint(Extended value, int decimals) {
    FixedPoint fixed;
    fixed.decimals = std::max(decimals, 0);
    const SignificantDigits significant = EighteenDigitsOf(value);
    // The value is digits x 10^(exponent - 17); scaled, the digits move by `shift` places.
    const int64_t shift =
        int64_t{significant.exponent} - (SignificantDigits::kCount - 1) + int64_t{fixed.decimals};
    fixed.digits = significant.digits;
    if (shift >= 0) {
        fixed.zeros = static_cast<size_t>(shift);
    } else if (shift < -SignificantDigits::kCount) {
        fixed.digits = 0;
    } else {
        const uint64_t unit = kPowersOfTen[static_cast<size_t>(-shift)];
        const bool up = fixed.digits % unit >= unit / 2;  // the first dropped digit is 5 or more
        fixed.digits = fixed.digits / unit + (up ? 1 : 0);
    }
    if (fixed.digits == 0) {
        fixed.zeros = 0;
    }
    fixed.negative = value.IsNegative() && fixed.digits != 0;
    return fixed;
}

std::string FixedText(const FixedPoint& fixed, int width, char decimal_separator) {
    char digits[24];
    const size_t count =
        fixed.digits == 0
            ? 0
            : static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, fixed.digits).ptr -
                                  digits);
    const auto fraction_length = static_cast<size_t>(fixed.decimals);
    // A magnitude below 1 still has its integer digit: "0.3".
    const size_t digit_count = std::max(count + fixed.zeros, fraction_length + 1);
    const size_t zeros_in_front = digit_count - count - fixed.zeros;
    const size_t integer_count = digit_count - fraction_length;
    const size_t length = (fixed.negative ? 1 : 0) + digit_count + (fraction_length > 0 ? 1 : 0);
    const size_t padding = std::cmp_less(length, width) ? static_cast<size_t>(width) - length : 0;
    // Laid out as it is written: blanks, the sign, zeros in front, the digits, zeros behind,
    // with the separator before the last `decimals` places.
    std::string text(padding + length, ' ');
    char* out = text.data() + padding;
    if (fixed.negative) {
        *out++ = '-';
    }
    // Place `at` of the digits written; before and after the digits (the difference wraps round
    // to a large number before them) it is a zero.
    const auto digit_at = [&](size_t at) {
        const size_t in_digits = at - zeros_in_front;
        return in_digits < count ? digits[in_digits] : '0';
    };
    size_t at = 0;
    for (; at < integer_count; ++at) {
        *out++ = digit_at(at);
    }
    if (fraction_length > 0) {
        *out++ = decimal_separator;
    }
    for (; at < digit_count; ++at) {
        *out++ = digit_at(at);
    }
    return text;
}

std::string FixedText(Extended value, int width, int decimals, char decimal_separator) {
    return FixedText(RoundToFixedPoint(value, decimals), width, decimal_separator);
}

std::optional<FixedPoint> RoundTextToFixedPoint(std::string_view text, int decimals,
                                                char decimal_separator) {
    const std::optional<UsualDecimal> usual = ParseUsualDecimalText(text, decimal_separator);
    if (!usual || usual->integer >= kPowersOfTen[SignificantDigits::kCount]) {
        return std::nullopt;
    }
    FixedPoint fixed;
    fixed.decimals = std::max(decimals, 0);
    const int shift = fixed.decimals - usual->fraction_digits;
    if (shift >= 0) {
        // Zeros that one integer holds join the digits, so that the value reads back directly.
        const uint64_t scale = kPowersOfTen[static_cast<size_t>(shift)];
        const bool fits = usual->integer <= std::numeric_limits<uint64_t>::max() / scale;
        fixed.digits = fits ? usual->integer * scale : usual->integer;
        fixed.zeros = fits ? 0 : static_cast<size_t>(shift);
    } else if (-shift <= SignificantDigits::kCount) {
        const uint64_t unit = kPowersOfTen[static_cast<size_t>(-shift)];
        const bool up = usual->integer % unit >= unit / 2;  // the first dropped digit is 5 or more
        fixed.digits = usual->integer / unit + (up ? 1 : 0);
    }
    if (fixed.digits == 0) {
        fixed.zeros = 0;
    }
    fixed.negative = usual->negative && fixed.digits != 0;
    return fixed;
}

std::optional<Extended> ReadBackValue(const FixedPoint& fixed) {
    if (fixed.zeros != 0 || fixed.decimals > Extended::kLargestExactPowerOfTen) {
        return std::nullopt;
    }
    return Extended::ExactlyScaled(fixed.negative, fixed.digits, -fixed.decimals);
}

}  // namespace rozuduzod
