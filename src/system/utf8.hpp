#pragma once
// UTF-8 a character at a time, for the systems whose own conversions do not speak it (the
// WebAssembly C library's, and Windows' UTF-16).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rozuduzod::system {

inline constexpr uint32_t kLastCodePoint = 0x10FFFF;

constexpr bool IsSurrogate(uint32_t code_point) {
    return code_point >= 0xD800 && code_point <= 0xDFFF;
}

inline void AppendUtf8(uint32_t code_point, std::string& utf8) {
    if (code_point < 0x80) {
        utf8 += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        utf8 += static_cast<char>(0xC0 | code_point >> 6);
        utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        utf8 += static_cast<char>(0xE0 | code_point >> 12);
        utf8 += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | code_point >> 18);
        utf8 += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// Whether a surrogate's three bytes count as a character: a Windows name may hold a lone one,
// which its UTF-8 form must keep; text holds none.
enum class Surrogates { kRefused, kTaken };

// The next character of `utf8`, taken off its front; nothing for malformed UTF-8 (overlong
// forms, beyond U+10FFFF, cut short, and surrogates unless taken).
inline std::optional<uint32_t> TakeUtf8CodePoint(std::string_view& utf8, Surrogates surrogates) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    size_t length = 0;
    uint32_t code_point = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
        length = 1;
        code_point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (utf8.size() < length) {
        return std::nullopt;
    }
    for (size_t at = 1; at < length; ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if ((byte & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code_point = code_point << 6 | (byte & 0x3F);
    }
    if (code_point < lowest || code_point > kLastCodePoint ||
        (surrogates == Surrogates::kRefused && IsSurrogate(code_point))) {
        return std::nullopt;
    }
    utf8.remove_prefix(length);
    return code_point;
}

}  // namespace rozuduzod::system
