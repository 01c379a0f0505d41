#pragma once
// What the core needs of the system it runs on, in one small seam: files read whole and replaced
// whole, the crossing between code page 932 and Unicode, and the user's locale. Each system has
// its own implementation beside the others; the rest of the core sees only this.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rozuduzod::platform {

// The bytes of the file at `path`, read as one consistent snapshot while other programs may read
// the file too but not write it. EInOutError when it cannot be opened or read, and the code 32 of
// a file another program holds open for writing when it changed while it was read.
std::string ReadFileSnapshot(const std::string& path);

// True when `path` names a regular file (a link to one included).
bool IsRegularFile(const std::string& path);

// True when both paths name one existing file, whatever names or links lead to it.
bool IsSameFile(const std::string& a, const std::string& b);

// A file's new content, which replaces the file whole once it is complete, or not at all: it is
// written beside the destination and put in its place only by Commit. Everything that can fail
// happens before the destination is replaced.
class FileReplacement {
  public:
    // Checks that this user may replace the destination, locks an existing destination against
    // other programs and starts the new content; EInOutError when any of that fails, with nothing
    // left behind.
    explicit FileReplacement(const std::string& destination);
    // Without a Commit, the new content is discarded and the destination stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void Append(std::string_view bytes);
    // Makes the new content durable and puts it in the destination's place.
    void Commit();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The number the system itself gives the C library's error `error_number`, which a message of an
// error without words of its own shows ("I/O ｴﾗｰ (n)"): a C library on another system's calls
// may number its errors otherwise.
int SystemErrorNumber(int error_number);

// --- Code page 932 ---

// UTF-8 of Shift-JIS bytes; never fails: each byte that is not valid Shift-JIS becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view shift_jis);

// Shift-JIS of UTF-8 text, or nothing when a character has no Shift-JIS form (or the UTF-8 is
// malformed).
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

// --- The user's locale ---

// What the user's locale gives, read once at start-up: its decimal separator and its abbreviated
// day names, Sunday first, in Shift-JIS. A text the locale does not give, or that has no
// Shift-JIS form, is empty.
struct UserLocaleTexts {
    std::string decimal_separator;
    std::array<std::string, 7> abbreviated_day_names;
};

// Takes the process's locale from the user's settings (the environment) and reads it.
UserLocaleTexts ReadUserLocale();

}  // namespace rozuduzod::platform
