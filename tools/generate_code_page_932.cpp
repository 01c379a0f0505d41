// Writes the code page 932 tables of the WebAssembly build as C++ source, taken from this
// machine's own iconv: the WebAssembly C library has no code page 932, and the desktop converts
// with iconv, so both convert alike.
//
// Decoding comes from every single byte and every byte pair. Encoding comes from converting every
// code point, not from turning the decoding round: several pairs decode to one character (the NEC
// and IBM rows hold the same characters twice), some characters encode without decoding back
// (U+00A5 as 0x5C), and the encoder's choice is what the desktop writes.
//
// Usage: generate_code_page_932 OUTPUT.cpp

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFC;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// The table being written; removed on a failure, so that half a table is never taken for one.
const char* g_output = nullptr;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "generate_code_page_932: %s\n", what);
    if (g_output != nullptr) {
        std::remove(g_output);
    }
    std::exit(1);
}

class Conversion {
  public:
    Conversion(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            Fail("this machine's iconv has no CP932");
        }
    }
    ~Conversion() { iconv_close(handle_); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // The whole of `input` converted, or nothing when the conversion refuses any of it.
    std::optional<std::string> Convert(const std::string& input) const {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        char buffer[16];
        char* out = buffer;
        size_t out_left = sizeof buffer;
        if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) ||
            in_left != 0) {
            return std::nullopt;
        }
        return std::string(buffer, static_cast<size_t>(out - buffer));
    }

  private:
    iconv_t handle_;
};

// The code point of one UTF-32 little-endian character, or nothing when `utf32` is not exactly
// one character.
std::optional<uint32_t> OneCodePoint(const std::optional<std::string>& utf32) {
    if (!utf32 || utf32->size() != 4) {
        return std::nullopt;
    }
    uint32_t code_point = 0;
    for (int at = 3; at >= 0; --at) {
        code_point =
            code_point << 8 | static_cast<unsigned char>((*utf32)[static_cast<size_t>(at)]);
    }
    return code_point;
}

std::string Utf32Of(uint32_t code_point) {
    std::string bytes(4, '\0');
    for (size_t at = 0; at < 4; ++at) {
        bytes[at] = static_cast<char>(code_point >> (8 * at) & 0xFF);
    }
    return bytes;
}

void WriteArray(const std::string& declaration, const std::vector<uint32_t>& values) {
    std::printf("%s = {", declaration.c_str());
    for (size_t at = 0; at < values.size(); ++at) {
        std::printf("%s0x%X,", at % 12 == 0 ? "\n    " : " ", values[at]);
    }
    std::printf("\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Fail("usage: generate_code_page_932 OUTPUT.cpp");
    }
    if (std::freopen(argv[1], "w", stdout) == nullptr) {
        Fail("cannot write the table");
    }
    g_output = argv[1];
    const Conversion decoder("UTF-32LE", "CP932");
    const Conversion encoder("CP932", "UTF-32LE");

    // A byte that is no character of its own is marked with a value beyond Unicode.
    constexpr uint32_t kNone = 0xFFFFFFFF;
    std::vector<uint32_t> single(256, kNone);
    for (int byte = 0; byte < 256; ++byte) {
        single[static_cast<size_t>(byte)] =
            OneCodePoint(decoder.Convert(std::string(1, static_cast<char>(byte)))).value_or(kNone);
    }

    std::vector<uint32_t> pairs;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const bool in_table = lead >= kFirstLead && lead <= kLastLead && trail >= kFirstTrail &&
                                  trail <= kLastTrail;
            const bool lead_alone = single[static_cast<size_t>(lead)] != kNone;
            const std::optional<uint32_t> code_point =
                lead_alone ? std::nullopt
                           : OneCodePoint(decoder.Convert(
                                 {static_cast<char>(lead), static_cast<char>(trail)}));
            if (code_point && (!in_table || *code_point == 0 || *code_point > 0xFFFF)) {
                Fail("a byte pair decodes outside the table's rows, columns or plane");
            }
            if (in_table) {
                pairs.push_back(code_point.value_or(0));
            }
        }
    }

    // Code point << 16 | its bytes (one byte below 0x100), ordered by code point; and the code
    // points the encoder drops without a byte (the tag characters), also ordered.
    std::vector<uint32_t> encoding;
    std::vector<uint32_t> dropped;
    for (uint32_t code_point = 0; code_point <= kLastCodePoint; ++code_point) {
        if (code_point >= 0xD800 && code_point <= 0xDFFF) {
            continue;  // no character: UTF-8 cannot carry it
        }
        const std::optional<std::string> bytes = encoder.Convert(Utf32Of(code_point));
        if (!bytes) {
            continue;
        }
        if (bytes->empty()) {
            dropped.push_back(code_point);
            continue;
        }
        if (code_point > 0xFFFF || bytes->size() > 2) {
            Fail("a character encodes beyond the first plane or into more than two bytes");
        }
        uint32_t value = 0;
        for (const char byte : *bytes) {
            value = value << 8 | static_cast<unsigned char>(byte);
        }
        encoding.push_back(code_point << 16 | value);
    }

    std::printf(
        "// Generated by tools/generate_code_page_932.cpp from the build machine's iconv; not "
        "edited by hand.\n\n"
        "#include \"system/node/code_page_932_table.hpp\"\n\n"
        "namespace rozuduzod::system::code_page_932 {\n\n"
        "static_assert(kFirstLead == 0x%X && kLeads == %d && kFirstTrail == 0x%X && kTrails == "
        "%d);\n\n",
        kFirstLead, kLastLead - kFirstLead + 1, kFirstTrail, kLastTrail - kFirstTrail + 1);
    WriteArray("const std::array<uint32_t, 256> kSingleByte", single);
    WriteArray("const std::array<uint16_t, kLeads * kTrails> kBytePairs", pairs);
    WriteArray("static const std::array<uint32_t, " + std::to_string(encoding.size()) +
                   "> kEncodingByCodePoint",
               encoding);
    std::printf("const std::span<const uint32_t> kEncoding = kEncodingByCodePoint;\n\n");
    WriteArray("static const std::array<uint32_t, " + std::to_string(dropped.size()) +
                   "> kDroppedByCodePoint",
               dropped);
    std::printf("const std::span<const uint32_t> kDropped = kDroppedByCodePoint;\n\n");
    std::printf("}  // namespace rozuduzod::system::code_page_932\n");
    return std::fclose(stdout) == 0 ? 0 : 1;
}
