#pragma once
// Extended values for the tests, spelled the way a reader checks them: as the library's nearest
// value to a short decimal text, or by their bits.

#include <cstdint>
#include <ios>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "core/numbers/extended.hpp"
#include "core/numbers/extended_library.hpp"

namespace rozuduzod {

// The library's value nearest to a text of up to 23 significant digits (it reads longer texts
// only approximately), with the sign of a zero kept.
inline Extended NearestTo(std::string_view text) {
    const Extended value = *FromLibrary(LibraryExtended(std::string(text)));
    return Extended::FromBinary(text.starts_with('-'), value.Significand(),
                                int64_t{value.Exponent()} - 63);
}

// (-1)^negative x integer x 2^power.
inline Extended Binary(bool negative, uint64_t integer, int64_t power = 0) {
    return Extended::FromBinary(negative, integer, power);
}

inline Extended Integer(int64_t value) {
    return Binary(value < 0, value < 0 ? uint64_t(0) - static_cast<uint64_t>(value)
                                       : static_cast<uint64_t>(value));
}

inline const Extended kLargest = Binary(false, ~uint64_t{0}, Extended::kMaxExponent - 63);
inline const Extended kSmallest = Binary(false, 1, Extended::kMinExponent);

// An exact tie at the 18th significant digit: an odd M with M x 5^k of 19 digits makes M / 2^k
// end in 5 at its 19th digit.
inline Extended EighteenDigitTie(std::mt19937_64& random, bool negative) {
    const int k = static_cast<int>(random() % 28);
    uint64_t five = 1;
    for (int i = 0; i < k; ++i) {
        five *= 5;
    }
    const uint64_t low = 1000000000000000000u / five + 1;
    const uint64_t odd = (low + random() % (9000000000000000000u / five)) | 1;
    return Binary(negative, odd, -k);
}

// 21 significant digits and the bits, for failure messages.
inline void PrintTo(const Extended& value, std::ostream* out) {
    *out << ScientificText(value, 21) << " (" << std::hex << value.Significand() << std::dec
         << " x 2^(" << value.Exponent() << " - 63))";
}

}  // namespace rozuduzod
