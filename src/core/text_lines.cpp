/*
 * Splits bytes, cut at the first 0x1A, into lines ending at CR or CR LF; each line is a view into
 * the caller's bytes.
 */
#include "text_lines.hpp"

namespace rozuduzod {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfData = '\x1A';

}  // namespace

TextLines::TextLines(std::string_view bytes) : rest_(bytes.substr(0, bytes.find(kEndOfData))) {}

std::string_view TextLines::ReadLine() {
    const size_t end = rest_.find(kCarriageReturn);
    const std::string_view line = rest_.substr(0, end);
    // No CR left: the rest is the last line, and nothing remains after it.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (end != std::string_view::npos && rest_.starts_with(kLineFeed)) {
        rest_.remove_prefix(1);
    }
    return line;
}

}  // namespace rozuduzod
