#pragma once
// The program's failures. Every message is a Shift-JIS byte string, ready for the error display
// or, decoded, for the terminal.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rozuduzod {

// Base of every failure the program reports to its user.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // The line of the source log that holds the value at fault, when the error belongs to one;
    // the converter names it, the window's box does not.
    const std::optional<int>& SourceLine() const noexcept { return source_line_; }
    void SetSourceLine(int line) noexcept { source_line_ = line; }

    // The file an error of a file was met on, as the user named it; the converter names it, the
    // window's box does not.
    const std::optional<std::string>& FileName() const noexcept { return file_name_; }
    void SetFileName(std::string name) noexcept { file_name_ = std::move(name); }

  private:
    std::string message_;
    std::optional<int> source_line_;
    std::optional<std::string> file_name_;
};

// Runs `action`; an error it raises that names no source log line yet is given `line`.
template <typename Action>
decltype(auto) AtSourceLine(int line, Action&& action) {
    try {
        return std::forward<Action>(action)();
    } catch (Exception& error) {
        if (!error.SourceLine()) {
            error.SetSourceLine(line);
        }
        throw;
    }
}

// A text that does not hold what it should (a number, a date, a savable field).
class EConvertError : public Exception {
    using Exception::Exception;
};

// A file that could not be opened, read, written or closed; Code() is the operating system's
// error in the numbering the user's messages are written for.
class EInOutError : public Exception {
  public:
    explicit EInOutError(int code);
    int Code() const noexcept { return code_; }

  private:
    int code_;
};

class EZeroDivide : public Exception {
  public:
    EZeroDivide();
};

class EInvalidOp : public Exception {
  public:
    EInvalidOp();
};

class EOverflow : public Exception {
  public:
    EOverflow();
};

// Replaces the first "%s" of a Shift-JIS message pattern by the quoted text. A quoted text longer
// than kQuotedTextLimit bytes keeps its longest start of whole characters that fits, followed by
// "…": a damaged log's line may be any length, and a message is read by a person.
inline constexpr size_t kQuotedTextLimit = 200;
std::string FormatMessage(std::string_view pattern, std::string_view quoted);

// The text the error display shows for a message: a full stop is appended unless the message
// is empty or ends in a single byte of value 0x2E or lower.
std::string DisplayText(std::string_view message);

// What the user is shown for any error that ends an action, in Shift-JIS with the full stop rule
// applied: the program's own message, or the words for running out of memory, for a library's
// error and for anything else. The window's box and the converter's error line both show this.
std::string UserMessage(const std::exception_ptr& error);

// The source log's line an error belongs to, if any.
std::optional<int> SourceLineOf(const std::exception_ptr& error);

// The file an error was met on, if any.
std::optional<std::string> FileNameOf(const std::exception_ptr& error);

}  // namespace rozuduzod
