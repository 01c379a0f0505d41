#include "core/errors/errors.hpp"

#include <algorithm>
#include <new>

#include "core/errors/file_errors.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

// The message of an error in Shift-JIS, the program's own texts as they are.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& program_error) {
        return program_error.Message();
    } catch (const std::bad_alloc&) {
        return Sjis("メモリが不足しています");
    } catch (const std::exception& library_error) {
        // The standard library's messages are plain ASCII, which Shift-JIS holds unchanged.
        return library_error.what();
    } catch (...) {
        return Sjis("予期しないｴﾗｰが発生しました");
    }
}

// The length of the longest start of `text` that ends on a character boundary within `limit`
// bytes; a lead byte with no partner left counts as a character of its own.
size_t WholeCharactersWithin(std::string_view text, size_t limit) {
    size_t length = 0;
    while (length < text.size()) {
        const size_t next = length + (IsLeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1);
        if (std::min(next, text.size()) > limit) {
            break;
        }
        length = std::min(next, text.size());
    }
    return length;
}

std::string QuotableText(std::string_view text) {
    if (text.size() <= kQuotedTextLimit) {
        return std::string(text);
    }
    return std::string(text.substr(0, WholeCharactersWithin(text, kQuotedTextLimit))) + Sjis("…");
}

}  // namespace

std::string FormatMessage(std::string_view pattern, std::string_view quoted) {
    std::string message(pattern);
    if (auto at = message.find("%s"); at != std::string::npos) {
        message.replace(at, 2, QuotableText(quoted));
    }
    return message;
}

std::string DisplayText(std::string_view message) {
    std::string text(message);
    if (text.empty()) {
        return text;
    }
    // A double-byte last character always gets the stop: its lead byte lies above 0x2E.
    size_t last_start = 0;
    for (size_t at = 0; at < text.size();
         at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1) {
        last_start = at;
    }
    if (static_cast<unsigned char>(text[last_start]) > '.') {
        text += '.';
    }
    return text;
}

std::string UserMessage(const std::exception_ptr& error) { return DisplayText(MessageOf(error)); }

std::optional<int> SourceLineOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& program_error) {
        return program_error.SourceLine();
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> FileNameOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& program_error) {
        return program_error.FileName();
    } catch (...) {
        return std::nullopt;
    }
}

EInOutError::EInOutError(int code) : Exception(InOutMessage(code)), code_(code) {}

EZeroDivide::EZeroDivide() : Exception(Sjis("0 による浮動小数点数除算")) {}

EInvalidOp::EInvalidOp() : Exception(Sjis("不正な浮動小数点数演算命令")) {}

EOverflow::EOverflow() : Exception(Sjis("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ")) {}

}  // namespace rozuduzod
