#include "core/text/text_lines.hpp"

namespace rozuduzod {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfData = '\x1A';

}  // namespace

TextLines::TextLines(std::string_view bytes) : rest_(bytes.substr(0, bytes.find(kEndOfData))) {}

std::string_view TextLines::ReadLine() {
    const char* const begin = rest_.data();
    const char* const end = begin + rest_.size();
    // The lines of a log are short: looking at their bytes one by one costs less than a call to
    // the library's search.
    const char* line_end = begin;
    while (line_end != end && *line_end != kCarriageReturn) {
        ++line_end;
    }
    const char* next = line_end;
    if (next != end) {
        ++next;
        if (next != end && *next == kLineFeed) {
            ++next;
        }
    }
    rest_ = std::string_view(next, static_cast<size_t>(end - next));
    return std::string_view(begin, static_cast<size_t>(line_end - begin));
}

}  // namespace rozuduzod
