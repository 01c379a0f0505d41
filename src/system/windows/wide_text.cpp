#include "system/windows/wide_text.hpp"

#include <windows.h>

#include <cstdint>

#include "system/windows/windows_errors.hpp"

namespace rozuduzod::system::windows {
namespace {

constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kLastSurrogate = 0xDFFF;

bool IsHighSurrogate(uint32_t unit) { return unit >= kFirstSurrogate && unit < kFirstLowSurrogate; }
bool IsLowSurrogate(uint32_t unit) { return unit >= kFirstLowSurrogate && unit <= kLastSurrogate; }

void AppendUtf8(uint32_t code_point, std::string& narrow) {
    if (code_point < 0x80) {
        narrow += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        narrow += static_cast<char>(0xC0 | code_point >> 6);
        narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        narrow += static_cast<char>(0xE0 | code_point >> 12);
        narrow += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        narrow += static_cast<char>(0xF0 | code_point >> 18);
        narrow += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        narrow += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

void AppendUtf16(uint32_t code_point, std::wstring& wide) {
    if (code_point < 0x10000) {
        wide += static_cast<wchar_t>(code_point);
    } else {
        code_point -= 0x10000;
        wide += static_cast<wchar_t>(kFirstSurrogate + (code_point >> 10));
        wide += static_cast<wchar_t>(kFirstLowSurrogate + (code_point & 0x3FF));
    }
}

// The next code point of `narrow` (a lone surrogate's three bytes included), taken off its front;
// nothing for malformed bytes.
std::optional<uint32_t> TakeCodePoint(std::string_view& narrow) {
    const auto lead = static_cast<unsigned char>(narrow[0]);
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
    if (narrow.size() < length) {
        return std::nullopt;
    }
    for (size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(narrow[at]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code_point = code_point << 6 | (next & 0x3F);
    }
    if (code_point < lowest || code_point > 0x10FFFF) {
        return std::nullopt;
    }
    narrow.remove_prefix(length);
    return code_point;
}

}  // namespace

std::string NarrowFromWide(std::wstring_view wide) {
    std::string narrow;
    narrow.reserve(wide.size());
    for (size_t at = 0; at < wide.size(); ++at) {
        const auto unit = static_cast<uint32_t>(wide[at]);
        if (IsHighSurrogate(unit) && at + 1 < wide.size() &&
            IsLowSurrogate(static_cast<uint32_t>(wide[at + 1]))) {
            const auto low = static_cast<uint32_t>(wide[++at]);
            AppendUtf8(0x10000 + ((unit - kFirstSurrogate) << 10) + (low - kFirstLowSurrogate),
                       narrow);
        } else {
            AppendUtf8(unit, narrow);
        }
    }
    return narrow;
}

std::optional<std::wstring> WideFromNarrow(std::string_view narrow) {
    std::wstring wide;
    wide.reserve(narrow.size());
    while (!narrow.empty()) {
        const std::optional<uint32_t> code_point = TakeCodePoint(narrow);
        if (!code_point) {
            return std::nullopt;
        }
        AppendUtf16(*code_point, wide);
    }
    return wide;
}

std::wstring WidePath(const std::string& path) {
    std::optional<std::wstring> wide = WideFromNarrow(path);
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        ThrowWindowsError(ERROR_INVALID_NAME, path);
    }
    return std::move(*wide);
}

}  // namespace rozuduzod::system::windows
