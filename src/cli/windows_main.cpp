// The converter's entry on Windows: arguments come as UTF-16 (so that every file name reaches
// it, Japanese and spaces included) and go on in UTF-8, as the converter takes them everywhere.
//
// A log dropped onto the program in Explorer starts it with the log's path as its one argument
// and a console of its own, which closes as soon as the program ends: then it converts into
// Diraz00.dat beside the log (reading gas.dat there), says in one line what it wrote or what went
// wrong, and waits for a key so that the line can be read. Started from a console, which other
// programs share, it behaves as everywhere.

#include <windows.h>

#include <string>

#include "cli/entry.hpp"
#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "system/windows/windows_files.hpp"

namespace rozuduzod::cli {
namespace {

// True when this process is the only one on its console: Explorer made the console for it.
bool OwnsItsConsoleAlone() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

// Waits until a key is pressed on the console, where there is one to read.
void WaitForKey() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) {
            return;
        }
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            return;
        }
    }
}

int ConvertDroppedLog(const std::wstring& log, int argc) {
    const std::wstring directory = system::windows::ParentDirectory(log);
    SetCurrentDirectoryW(directory.c_str());
    const int status = ConverterMain(argc, nullptr);
    if (status == 0) {
        const std::wstring written =
            directory + (directory.ends_with(L'\\') ? L"" : L"\\") + L"Diraz00.dat";
        system::WriteStandardError("rozuduzod-cli: " + system::windows::NarrowFromWide(written) +
                                   " に書きました.\n");
    }
    system::WriteStandardError("何かキーを押すと閉じます.\n");
    WaitForKey();
    return status;
}

}  // namespace
}  // namespace rozuduzod::cli

// The arguments reach the converter through system::ProgramArguments, which takes them as
// Windows gave them to wmain.
int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && rozuduzod::cli::OwnsItsConsoleAlone()) {
        return rozuduzod::cli::ConvertDroppedLog(argv[1], argc);
    }
    return rozuduzod::cli::ConverterMain(argc, nullptr);
}
