#pragma once
// What the program needs of the system it runs on, in one seam: files read whole and replaced
// whole, the standard streams, the crossing between code page 932 and Unicode, and the user's
// locale. Each system has one complete implementation (posix/, node/, windows/), chosen by the
// build; nothing here knows the program's own types.
//
// A failure is a std::system_error whose code is the system's own (errno, Node's error, Windows'
// error): code().value() is the number the system gives it, and code().default_error_condition()
// the portable condition (std::errc) the program tells its user. A file that another program
// holds for writing, or that changed while it was read, is std::errc::device_or_resource_busy
// where the system has no code of its own for it. Running out of memory is std::bad_alloc.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rozuduzod::system {

// --- Files. A path is the system's own bytes, as the user gave them. ---
// Windows names files in UTF-16: there a path is UTF-8, as the arguments arrive (see
// ProgramArguments), and this layer turns it into UTF-16 at each call; a lone surrogate, which a
// Windows name may hold, travels as its three UTF-8 bytes (windows/wide_text.hpp).

// The bytes of the file at `path`, read as one consistent snapshot while other programs may read
// the file too but not write it.
std::string ReadFileSnapshot(const std::string& path);

enum class FileKind { kMissing, kRegular, kOther };

// What `path` names, links followed; kMissing only when nothing is there (an error on the way,
// such as EIO, is thrown).
FileKind KindOfFile(const std::string& path);

// True when both paths name one existing file, whatever names or links lead to it.
bool IsSameFile(const std::string& a, const std::string& b);

// True when the directory that would hold `path` exists: a file that is missing where its
// directory is there is "not found", else its path is wrong.
bool DirectoryOfExists(const std::string& path);

// A file's new content, which replaces the file whole once it is complete, or not at all. The
// destination is resolved once, when this object is made (links followed as the system follows
// them); the new content is written beside it in the same directory, and Commit puts it in place
// only if the name still refers to the file resolved at the start (still absent, for a new file).
// Every failure leaves the destination as it was and nothing behind, wherever its directory has
// moved meanwhile.
class FileReplacement {
  public:
    // Checks that this user may replace the destination, holds an existing destination against
    // other programs and starts the new content.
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

// --- The program's arguments ---

// The arguments of main(), the program's name first, as the bytes the system gave them. Where the
// system hands a program its arguments other than as bytes (Node decodes them), a failure to know
// one exactly is a std::system_error, so that no other file is named.
// Windows hands them over in UTF-16, to wmain: there they are taken from Windows and given in
// UTF-8, and `argv` is not used.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// --- The standard streams ---

// Writes all of `bytes` to standard output. Where the reader of a pipe has gone, the program ends
// as any program does then (SIGPIPE), without returning; other failures throw.
void WriteStandardOutput(std::string_view bytes);

// Writes `bytes` to standard error as far as it can; a failure there has nowhere to be told.
void WriteStandardError(std::string_view bytes) noexcept;

// --- Code page 932 ---
// Both directions: std::bad_alloc when memory is short for the conversion (loading its tables
// included), std::system_error when the system has no conversion for code page 932.

// UTF-8 of Shift-JIS bytes; each byte that is not valid Shift-JIS becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view shift_jis);

// Shift-JIS of UTF-8 text, or nothing when a character has no Shift-JIS form (or the UTF-8 is
// malformed).
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

// --- The user's locale ---

// What the user's locale gives, read once at start-up: its decimal separator and its abbreviated
// day names, Sunday first, in UTF-8. A text the locale does not give is empty.
// `unavailable` names a locale the user's settings ask for that could not be loaded (its values
// are then the fallbacks'), for the program to tell its user.
struct UserLocaleTexts {
    std::string decimal_separator;
    std::array<std::string, 7> abbreviated_day_names;
    std::optional<std::string> unavailable;
};

// Reads the locale the user's settings name for each value (day names from the time category,
// the decimal separator from the numeric one, whatever the others say), leaving the process's
// own locale as it is.
UserLocaleTexts ReadUserLocale();

}  // namespace rozuduzod::system
