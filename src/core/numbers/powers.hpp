#pragma once
// Tables of the powers of a number, for scaling by powers of five and of ten exactly.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rozuduzod {

// Up to 19 decimal digits always fit a 64-bit integer.
inline constexpr size_t kDigitsIn64Bits = 19;

// base^0 .. base^(count - 1); the last must still fit 64 bits.
template <uint64_t kBase, size_t kCount>
constexpr std::array<uint64_t, kCount> PowersOf() {
    std::array<uint64_t, kCount> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers) {
        entry = power;
        power *= kBase;
    }
    return powers;
}

}  // namespace rozuduzod
