// Code page 932 and UTF-8 without iconv, from tables made of the build machine's iconv, so that
// every text converts as the desktop converts it: the same characters, the same choice among
// duplicates, and the same replacement of bytes that are no character.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "system/node/code_page_932_table.hpp"
#include "system/system.hpp"
#include "system/utf8.hpp"

namespace rozuduzod::system {
namespace {

namespace cp932 = code_page_932;

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The character of the byte pair at the start of `bytes`, if it is one.
std::optional<uint32_t> PairAt(std::string_view bytes) {
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    const uint32_t lead = static_cast<unsigned char>(bytes[0]) - cp932::kFirstLead;
    const uint32_t trail = static_cast<unsigned char>(bytes[1]) - cp932::kFirstTrail;
    if (lead >= cp932::kLeads || trail >= cp932::kTrails) {
        return std::nullopt;
    }
    const uint16_t code_point = cp932::kBytePairs[lead * cp932::kTrails + trail];
    return code_point != 0 ? std::optional<uint32_t>(code_point) : std::nullopt;
}

// Appends the Shift-JIS of `code_point`; false when it has none.
bool AppendShiftJis(uint32_t code_point, std::string& shift_jis) {
    if (std::binary_search(cp932::kDropped.begin(), cp932::kDropped.end(), code_point)) {
        return true;
    }
    const uint32_t key = code_point << 16;
    const auto found = std::lower_bound(cp932::kEncoding.begin(), cp932::kEncoding.end(), key);
    if (code_point > 0xFFFF || found == cp932::kEncoding.end() || (*found & 0xFFFF0000) != key) {
        return false;
    }
    const uint32_t bytes = *found & 0xFFFF;
    if (bytes > 0xFF) {
        shift_jis += static_cast<char>(bytes >> 8);
    }
    shift_jis += static_cast<char>(bytes & 0xFF);
    return true;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shift_jis) {
    std::string utf8;
    utf8.reserve(shift_jis.size() * 3 / 2);
    while (!shift_jis.empty()) {
        const uint32_t single = cp932::kSingleByte[static_cast<unsigned char>(shift_jis[0])];
        if (single != cp932::kNoCharacter) {
            AppendUtf8(single, utf8);
            shift_jis.remove_prefix(1);
        } else if (const std::optional<uint32_t> pair = PairAt(shift_jis)) {
            AppendUtf8(*pair, utf8);
            shift_jis.remove_prefix(2);
        } else {
            // An invalid or cut-off character: its first byte stands for itself as U+FFFD, and
            // decoding resumes at the next byte.
            AppendUtf8(kReplacementCharacter, utf8);
            shift_jis.remove_prefix(1);
        }
    }
    return utf8;
}

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) {
    std::string shift_jis;
    while (!utf8.empty()) {
        const std::optional<uint32_t> code_point = TakeUtf8CodePoint(utf8, Surrogates::kRefused);
        if (!code_point || !AppendShiftJis(*code_point, shift_jis)) {
            return std::nullopt;
        }
    }
    return shift_jis;
}

}  // namespace rozuduzod::system
