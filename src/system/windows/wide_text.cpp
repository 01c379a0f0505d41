/*
 * Converts between the program's UTF-8 and Windows' UTF-16 one code point at a time, so lone
 * surrogates pass both ways unchanged. WidePath adds the checks that file calls need, and throws
 * ERROR_INVALID_NAME where conversion fails.
 */
#include "system/windows/wide_text.hpp"

#include <windows.h>

#include <cstdint>

#include "system/utf8.hpp"
#include "system/windows/windows_errors.hpp"

namespace rozuduzod::system::windows {
namespace {

constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kLastSurrogate = 0xDFFF;

bool IsHighSurrogate(uint32_t unit) { return unit >= kFirstSurrogate && unit < kFirstLowSurrogate; }
bool IsLowSurrogate(uint32_t unit) { return unit >= kFirstLowSurrogate && unit <= kLastSurrogate; }

void AppendUtf16(uint32_t code_point, std::wstring& wide) {
    if (code_point < 0x10000) {
        wide += static_cast<wchar_t>(code_point);
    } else {
        // For U+1F600 the subtraction gives 0xF600; the high unit is 0xD800 + 0x3D = 0xD83D and
        // the low unit is 0xDC00 + 0x200 = 0xDE00.
        code_point -= 0x10000;
        wide += static_cast<wchar_t>(kFirstSurrogate + (code_point >> 10));
        wide += static_cast<wchar_t>(kFirstLowSurrogate + (code_point & 0x3FF));
    }
}

}  // namespace

std::string NarrowFromWide(std::wstring_view wide) {
    std::string narrow;
    narrow.reserve(wide.size());
    for (size_t at = 0; at < wide.size(); ++at) {
        const auto unit = static_cast<uint32_t>(wide[at]);
        // Only a high unit with a low one right after it joins into one code point; any other
        // surrogate goes on as its bare unit.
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
    // UTF-16 never takes more units than UTF-8 takes bytes for the same text, so this reserve is
    // enough.
    wide.reserve(narrow.size());
    while (!narrow.empty()) {
        const std::optional<uint32_t> code_point = TakeUtf8CodePoint(narrow, Surrogates::kTaken);
        if (!code_point) {
            return std::nullopt;
        }
        AppendUtf16(*code_point, wide);
    }
    return wide;
}

std::wstring WidePath(const std::string& path) {
    std::optional<std::wstring> wide = WideFromNarrow(path);
    // A NUL inside the path would end the string that c_str() gives Windows, so a shorter name
    // would be opened.
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        ThrowWindowsError(ERROR_INVALID_NAME, path);
    }
    return std::move(*wide);
}

}  // namespace rozuduzod::system::windows
