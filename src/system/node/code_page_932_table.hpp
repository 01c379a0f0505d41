#pragma once
// Code page 932 as the build machine's iconv converts it, in tables generated at build time by
// tools/generate_code_page_932.cpp: the WebAssembly C library has no code page 932 of its own.

#include <array>
#include <cstdint>
#include <span>

namespace rozuduzod::system::code_page_932 {

inline constexpr uint32_t kFirstLead = 0x81;
inline constexpr uint32_t kLeads = 124;  // 0x81 to 0xFC
inline constexpr uint32_t kFirstTrail = 0x40;
inline constexpr uint32_t kTrails = 189;  // 0x40 to 0xFC

// The code point of each byte read alone; kNoCharacter for a byte that is no character alone (a
// lead byte, or a byte the code page leaves out).
inline constexpr uint32_t kNoCharacter = 0xFFFFFFFF;
extern const std::array<uint32_t, 256> kSingleByte;

// The code point of each byte pair, lead by lead; 0 for a pair that is no character.
extern const std::array<uint16_t, kLeads * kTrails> kBytePairs;

// Every code point the encoder takes, ordered: code point << 16 | its bytes (below 0x100 for a
// single byte).
extern const std::span<const uint32_t> kEncoding;

// The code points the encoder takes and drops without writing a byte, ordered.
extern const std::span<const uint32_t> kDropped;

}  // namespace rozuduzod::system::code_page_932
