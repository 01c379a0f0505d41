// Windows hands a program its arguments in UTF-16, to wmain (the converter's entry on Windows),
// whose C library keeps them in __wargv; they go on in UTF-8, lone surrogates kept (see
// wide_text.hpp), so that every file name reaches the converter exactly. The narrow argv, in the
// system's ANSI code page, could not hold every name, and is not used.

#include <stdlib.h>
#include <windows.h>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "system/windows/windows_errors.hpp"

namespace rozuduzod::system {

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    if (__wargv == nullptr) {
        windows::ThrowWindowsError(ERROR_INVALID_PARAMETER, "arguments");
    }
    std::vector<std::string> arguments;
    for (int index = 0; index < __argc; ++index) {
        arguments.push_back(windows::NarrowFromWide(__wargv[index]));
    }
    return arguments;
}

}  // namespace rozuduzod::system
