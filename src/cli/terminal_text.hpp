#pragma once
// Texts of the program and of the logs as the terminal shows them.

#include <string>
#include <string_view>

namespace rozuduzod::cli {

// UTF-8 of Shift-JIS bytes (U+FFFD for each byte that is not Shift-JIS), on one line and without
// a byte the terminal would act on: TAB, LF, CR and backslash are written \t, \n, \r and \\, any
// other control character (U+0000 to U+001F, U+007F) \xNN. A damaged or hostile log can thus
// neither break a line in two nor send the terminal an escape sequence.
std::string TerminalText(std::string_view shift_jis);

// A name of the file system (or another text the user gave the program, such as an option), which
// is bytes in UTF-8 rather than Shift-JIS, as the terminal shows it: valid UTF-8 is kept, and TAB,
// LF, CR and backslash are written as TerminalText writes them, any other control character
// (C0, DEL and the C1 range U+0080 to U+009F, which some terminals act on too) and every byte
// that is not part of valid UTF-8 as \xNN for each of its bytes. Distinct names stay distinct.
std::string NameText(std::string_view name);

// True for printable ASCII without a backslash: the same bytes in Shift-JIS, in UTF-8 and on the
// terminal.
bool IsPlainText(std::string_view text);

}  // namespace rozuduzod::cli
