// GCC 12 optimising the library's number-to-text code at -O3 warns of an overlapping copy that
// cannot happen (a known false positive of -Wrestrict); this is the one file that calls that code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "core/numbers/extended_library.hpp"

#include <ios>

namespace rozuduzod {

LibraryExtended ToLibrary(Extended value) {
    const LibraryExtended magnitude =
        ldexp(LibraryExtended(value.Significand()), value.Exponent() - 63);
    return value.IsNegative() ? LibraryExtended(-magnitude) : magnitude;
}

std::optional<Extended> FromLibrary(const LibraryExtended& value) {
    if (!isfinite(value)) {
        return std::nullopt;
    }
    const bool negative = signbit(value) != 0;
    if (value == 0) {
        return Extended::FromBinary(negative, 0, 0);
    }
    int exponent = 0;
    // frexp gives a fraction from 0.5 to 1, so 64 more powers of two make it the significand.
    const LibraryExtended fraction = frexp(abs(value), &exponent);
    const auto significand = ldexp(fraction, 64).convert_to<uint64_t>();
    return Extended::FromBinary(negative, significand, int64_t{exponent} - 64);
}

std::string ScientificText(Extended value, int significant_digits) {
    return ToLibrary(value).str(significant_digits - 1, std::ios_base::scientific);
}

}  // namespace rozuduzod
