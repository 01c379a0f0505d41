// The standard streams of a Windows process: a console is written in UTF-16 (WriteConsoleW),
// which shows every character whatever the console's code page; a pipe or a file gets the UTF-8
// bytes themselves, as on Linux.

#include <windows.h>

#include "system/system.hpp"
#include "system/windows/wide_text.hpp"
#include "system/windows/windows_errors.hpp"

namespace rozuduzod::system {
namespace {

// Where the reader of a pipe has gone, the program ends quietly with the status a POSIX shell
// gives a program that SIGPIPE ended (128 + 13), as scripts see the Linux converter end.
constexpr UINT kClosedPipeStatus = 141;
constexpr DWORD kConsoleChunk = 8192;

bool IsConsole(HANDLE stream) {
    DWORD mode = 0;
    return GetConsoleMode(stream, &mode) != 0;
}

// The text as the console shows it: UTF-8 (bytes that are not become U+FFFD).
std::wstring ConsoleText(std::string_view utf8) {
    if (std::optional<std::wstring> wide = windows::WideFromNarrow(utf8)) {
        return std::move(*wide);
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// Writes all of `bytes` to `stream`; false, with the last error set, when that fails.
bool WriteAll(HANDLE stream, std::string_view bytes) {
    if (bytes.empty()) {
        return true;
    }
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (IsConsole(stream)) {
        const std::wstring wide = ConsoleText(bytes);
        std::wstring_view text = wide;
        while (!text.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size(), kConsoleChunk));
            if (!WriteConsoleW(stream, text.data(), chunk, &written, nullptr)) {
                return false;
            }
            text.remove_prefix(written);
        }
        return true;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1U << 30));
        if (!WriteFile(stream, bytes.data(), chunk, &written, nullptr)) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
    if (!WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes)) {
        const DWORD error = GetLastError();
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
            error == ERROR_PIPE_NOT_CONNECTED) {
            ExitProcess(kClosedPipeStatus);
        }
        windows::ThrowWindowsError(error, "standard output");
    }
}

void WriteStandardError(std::string_view bytes) noexcept {
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

}  // namespace rozuduzod::system
