// Windows' error codes reach the user as the POSIX ones do: the same messages for the same
// causes, every other code by its number.

#include "system/windows/windows_errors.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/errors/file_errors.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

// One row of the parameter table: `name` names the generated test and is what a failure prints,
// `error` is the Windows error number under test, and `code` is the file error code that
// `InOutCodeOf` is expected to give for it.
struct WindowsErrorCase {
    const char* name;
    DWORD error;
    int code;
};

// gtest calls this to print a parameter in failure messages, so a failing case shows its name
// instead of the struct's raw bytes.
void PrintTo(const WindowsErrorCase& test_case, std::ostream* out) { *out << test_case.name; }

class WindowsErrorTest : public ::testing::TestWithParam<WindowsErrorCase> {};

// The file asked about is absent, but its directory, the scratch directory, exists. The
// path-not-found row depends on that.
TEST_P(WindowsErrorTest, GivesTheCodeOfItsCause) {
    const testing::ScratchDirectory directory;
    const std::error_code error(static_cast<int>(GetParam().error),
                                system::windows::WindowsCategory());
    // The Windows number must come back unchanged through the category.
    EXPECT_EQ(error.value(), static_cast<int>(GetParam().error));
    EXPECT_EQ(InOutCodeOf(error, directory.PathOf("missing.dat")), GetParam().code);
}

// Several Windows codes share one file code: both write-protect and access-denied give
// `kAccessDenied`. Codes without a file code of their own expect 1000 added to their Windows
// number, so `ERROR_NOT_READY` (21) expects 1021.
const WindowsErrorCase kWindowsErrorCases[] = {
    {"FileNotFound", ERROR_FILE_NOT_FOUND, io_code::kFileNotFound},
    {"PathNotFound", ERROR_PATH_NOT_FOUND, io_code::kFileNotFound},  // its directory is there
    {"InvalidName", ERROR_INVALID_NAME, io_code::kPathNotFound},
    {"NameTooLong", ERROR_FILENAME_EXCED_RANGE, io_code::kPathNotFound},
    {"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, io_code::kTooManyOpenFiles},
    {"AccessDenied", ERROR_ACCESS_DENIED, io_code::kAccessDenied},
    {"WriteProtect", ERROR_WRITE_PROTECT, io_code::kAccessDenied},
    {"SharingViolation", ERROR_SHARING_VIOLATION, io_code::kSharingViolation},
    {"LockViolation", ERROR_LOCK_VIOLATION, io_code::kSharingViolation},
    {"DiskFull", ERROR_DISK_FULL, io_code::kDiskFull},
    {"HandleDiskFull", ERROR_HANDLE_DISK_FULL, io_code::kDiskFull},
    {"Crc", ERROR_CRC, 1000 + ERROR_CRC},
    {"NotReady", ERROR_NOT_READY, 1000 + ERROR_NOT_READY},
};

// Each generated test is named by its row's `name`, so names must differ and be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Errors, WindowsErrorTest, ::testing::ValuesIn(kWindowsErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same `ERROR_PATH_NOT_FOUND` gives `kPathNotFound` here but `kFileNotFound` in the table. The
// file's directory itself is missing here, so `InOutCodeOf` must look at the path, not only at the
// code.
TEST(WindowsErrorTest, MissingDirectoryIsAWrongPath) {
    const testing::ScratchDirectory directory;
    const std::error_code error(ERROR_PATH_NOT_FOUND, system::windows::WindowsCategory());
    EXPECT_EQ(InOutCodeOf(error, directory.PathOf("missing\\file.dat")), io_code::kPathNotFound);
}

// Both out-of-memory codes must make `ThrowFileError` throw `std::bad_alloc`, not a file error.
// The streamed `code` names which value failed.
TEST(WindowsErrorTest, RunningOutOfMemoryIsBadAlloc) {
    for (const DWORD code : {ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY}) {
        const std::system_error error(static_cast<int>(code), system::windows::WindowsCategory());
        EXPECT_THROW(ThrowFileError(error, "a.dat"), std::bad_alloc) << code;
    }
}

}  // namespace
}  // namespace rozuduzod
