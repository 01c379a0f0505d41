#pragma once
// Reading integer and decimal number texts, and writing fixed-point texts, as the fuel logs hold
// them. Numbers are extended values (64-bit significand).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers/extended.hpp"

namespace rozuduzod {

// Spaces, then an optional sign and decimal digits (-2147483647..2147483647), or "$" and up to
// 32 bits of hex digits; nothing after the last digit; a zero byte ends the text.
std::optional<int32_t> TryReadIntegerText(std::string_view text);

// As TryReadIntegerText; a refused text raises EConvertError "'text' は整数ではありません".
int32_t ReadIntegerText(std::string_view text);

// Spaces, optional sign, digits with `decimal_separator`, optional exponent, spaces; a zero byte
// ends the text. A refused text raises EConvertError "'text' は浮動小数点数ではありません".
Extended ReadDecimalText(std::string_view text, char decimal_separator);

// A value rounded to some decimals as fixed-point texts are written: its 18 significant digits,
// then rounded by the first dropped digit alone. |value| x 10^decimals is `digits` followed by
// `zeros` zeros; a value that rounds to zero has no sign.
struct FixedPoint {
    bool negative = false;
    uint64_t digits = 0;
    size_t zeros = 0;
    int decimals = 0;

    friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

FixedPoint RoundToFixedPoint(Extended value, int decimals);

// A number text's number rounded as RoundToFixedPoint rounds the value it reads as, from the
// text's digits alone. A number of up to 18 significant digits is the one nearest to its extended
// value (64 bits hold more than 18 digits), so that value's 18 digits are its own. Nothing for a
// text of more digits, or with an exponent, or that is no number: those are read first.
std::optional<FixedPoint> RoundTextToFixedPoint(std::string_view text, int decimals,
                                                char decimal_separator);

// The text of a rounded value, right-aligned to `width` bytes and never cut.
std::string FixedText(const FixedPoint& fixed, int width, char decimal_separator);

// `value` with `decimals` decimals, right-aligned to `width` bytes and never cut ("%6.1f").
std::string FixedText(Extended value, int width, int decimals, char decimal_separator);

// The value that the text of a rounded value reads as with a decimal separator of '.' or ',',
// found without the text; nothing for a value too long for that, whose text must be read.
std::optional<Extended> ReadBackValue(const FixedPoint& fixed);

}  // namespace rozuduzod
