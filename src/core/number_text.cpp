#include "number_text.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "errors.hpp"
#include "shift_jis.hpp"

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

// The magnitude rounded to some decimals by the first dropped digit alone, as the digits of
// magnitude x 10^decimals: up to 19 leading digits (none for zero), then zeros.
class ScaledDigits {
  public:
    ScaledDigits(Extended value, size_t decimals) {
        const SignificantDigits significant = EighteenDigitsOf(value);
        const int64_t kept = int64_t{significant.exponent} + 1 + static_cast<int64_t>(decimals);
        const auto count =
            static_cast<size_t>(std::clamp<int64_t>(kept, 0, SignificantDigits::kCount));
        // Place 0 takes a carry that adds a digit in front (99.96 gives 100.0).
        buffer_[0] = '0';
        std::copy_n(significant.digits.begin(), count, buffer_.begin() + 1);
        if (std::cmp_less(kept, SignificantDigits::kCount) && kept >= 0 &&
            significant.digits[count] >= '5') {
            size_t at = count;
            while (buffer_[at] == '9') {
                buffer_[at--] = '0';
            }
            ++buffer_[at];
        }
        end_ = count + 1;
        while (begin_ < end_ && buffer_[begin_] == '0') {
            ++begin_;
        }
        if (begin_ < end_ && kept > SignificantDigits::kCount) {
            trailing_zeros_ = static_cast<size_t>(kept) - SignificantDigits::kCount;
        }
    }

    size_t Count() const { return end_ - begin_ + trailing_zeros_; }
    char At(size_t index) const { return index < end_ - begin_ ? buffer_[begin_ + index] : '0'; }

  private:
    std::array<char, SignificantDigits::kCount + 1> buffer_{};
    size_t begin_ = 0;
    size_t end_ = 0;
    size_t trailing_zeros_ = 0;
};

}  // namespace

std::optional<int32_t> TryReadIntegerText(std::string_view text) {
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

int32_t ReadIntegerText(std::string_view text) {
    const std::optional<int32_t> value = TryReadIntegerText(text);
    if (!value) {
        throw EConvertError(FormatMessage(Sjis("'%s' は整数ではありません"), text));
    }
    return *value;
}

Extended ReadDecimalText(std::string_view text, char decimal_separator) {
    const std::optional<DecimalNumber> parts = SplitDecimalText(text, decimal_separator);
    const std::optional<Extended> value = parts ? Extended::Nearest(*parts) : std::nullopt;
    if (!value) {
        throw EConvertError(FormatMessage(Sjis("'%s' は浮動小数点数ではありません"), text));
    }
    return *value;
}

std::string FixedText(Extended value, int width, int decimals, char decimal_separator) {
    const size_t fraction_length = static_cast<size_t>(std::max(decimals, 0));
    const ScaledDigits scaled(value, fraction_length);
    const bool negative = value.IsNegative() && scaled.Count() > 0;
    // A magnitude below 1 still has its integer digit: "0.3".
    const size_t digit_count = std::max(scaled.Count(), fraction_length + 1);
    const size_t length = (negative ? 1 : 0) + digit_count + (fraction_length > 0 ? 1 : 0);
    const size_t padding = std::cmp_less(length, width) ? static_cast<size_t>(width) - length : 0;
    std::string text(padding + length, ' ');
    auto out = text.begin() + static_cast<std::ptrdiff_t>(padding);
    if (negative) {
        *out++ = '-';
    }
    const size_t zeros_in_front = digit_count - scaled.Count();
    for (size_t at = 0; at < digit_count; ++at) {
        if (at + fraction_length == digit_count) {
            *out++ = decimal_separator;
        }
        *out++ = at < zeros_in_front ? '0' : scaled.At(at - zeros_in_front);
    }
    return text;
}

}  // namespace rozuduzod
