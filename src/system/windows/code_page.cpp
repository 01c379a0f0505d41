// Code page 932 and UTF-8 by Windows' own tables (MultiByteToWideChar, WideCharToMultiByte).

#include <windows.h>

#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

constexpr UINT kCodePage932 = 932;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The first byte of a byte pair in code page 932.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The single bytes that code page 932's published table leaves without a character, which
// Windows nonetheless passes through (0x80 as U+0080, the others as private characters): they
// are no text of a log, as everywhere else.
bool IsUndefinedSingleByte(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

bool HoldsUndefinedSingleByte(std::string_view shift_jis) {
    for (size_t at = 0; at < shift_jis.size(); ++at) {
        const auto byte = static_cast<unsigned char>(shift_jis[at]);
        if (IsLeadByte(byte)) {
            ++at;
        } else if (IsUndefinedSingleByte(byte)) {
            return true;
        }
    }
    return false;
}

// UTF-16 of `bytes` in `code_page`; nothing when a byte is not of it (or `bytes` is empty, which
// Windows refuses to convert).
std::optional<std::wstring> ToWide(UINT code_page, std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    const int length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return wide;
}

// UTF-8 of UTF-16 that came from code page 932, which holds no lone surrogate.
void AppendUtf8(std::wstring_view wide, std::string& utf8) {
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    const size_t start = utf8.size();
    utf8.resize(start + static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data() + start, length, nullptr,
                        nullptr);
}

// Decodes one character at a time where the whole text is not valid: a byte that starts no
// character, and the first byte of a pair that is none, stands for itself as U+FFFD, and decoding
// resumes at the next byte.
std::string DecodeByCharacter(std::string_view shift_jis) {
    std::string utf8;
    utf8.reserve(shift_jis.size() * 3 / 2);
    while (!shift_jis.empty()) {
        const auto first = static_cast<unsigned char>(shift_jis[0]);
        const size_t length = IsLeadByte(first) ? 2 : 1;
        const std::optional<std::wstring> character =
            shift_jis.size() >= length && !IsUndefinedSingleByte(first)
                ? ToWide(kCodePage932, shift_jis.substr(0, length))
                : std::nullopt;
        if (character) {
            AppendUtf8(*character, utf8);
            shift_jis.remove_prefix(length);
        } else {
            utf8 += kReplacementCharacter;
            shift_jis.remove_prefix(1);
        }
    }
    return utf8;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shift_jis) {
    if (shift_jis.empty()) {
        return {};
    }
    const std::optional<std::wstring> wide =
        HoldsUndefinedSingleByte(shift_jis) ? std::nullopt : ToWide(kCodePage932, shift_jis);
    if (!wide) {
        return DecodeByCharacter(shift_jis);
    }
    std::string utf8;
    AppendUtf8(*wide, utf8);
    return utf8;
}

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) {
    if (utf8.empty()) {
        return std::string();
    }
    const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
    if (!wide) {
        return std::nullopt;
    }
    // Without best fit, a character that code page 932 does not hold is not swapped for a
    // look-alike (U+00A5 for the backslash); it is told by the default character being used.
    const int size = static_cast<int>(wide->size());
    BOOL used_default = FALSE;
    const int length = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide->data(), size,
                                           nullptr, 0, nullptr, &used_default);
    if (length <= 0 || used_default) {
        return std::nullopt;
    }
    std::string shift_jis(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide->data(), size, shift_jis.data(),
                        length, nullptr, &used_default);
    if (used_default || HoldsUndefinedSingleByte(shift_jis)) {
        return std::nullopt;
    }
    return shift_jis;
}

}  // namespace rozuduzod::system
