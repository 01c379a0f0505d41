#pragma once
// The extended type as Boost.Multiprecision's binary floating point of the same significand and
// range (and, like it, without denormals). It serves the rare texts and magnitudes that the
// exact integer paths of extended.cpp leave to it, and the tests hold those paths against it.

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/numbers/extended.hpp"

namespace rozuduzod {

using LibraryExtended = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, int32_t,
                                         Extended::kMinExponent, Extended::kMaxExponent>,
    boost::multiprecision::et_off>;

// Exact both ways; FromLibrary gives nothing for an infinity or a NaN.
LibraryExtended ToLibrary(Extended value);
std::optional<Extended> FromLibrary(const LibraryExtended& value);

// The value as "d.ddde+x" ("-d.ddde-x", ...) with `significant_digits` digits, rounded to nearest
// with ties to even.
std::string ScientificText(Extended value, int significant_digits);

}  // namespace rozuduzod
