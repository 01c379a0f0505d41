// Reading and replacing files by Windows' own means, through the program's file boundary: another
// program's open handle takes the place of the POSIX tests' locks (Windows shares an open file
// only as its opener allows, within one process as between two).

#include "core/files/files.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/files/atomic_text_file_writer.hpp"
#include "tests/support/file_error_code.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::FileErrorCodeOf;

// The program's form of a path: UTF-8.
std::string Utf8(const fs::path& path) {
    // u8string gives the path's UTF-8 bytes as char8_t; they are copied byte for byte into a
    // std::string, the type the file functions take.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Another program's handle on a file, open as long as this object lives.
class OpenElsewhere {
  public:
    // OPEN_EXISTING makes a missing file fail instead of being created, and a failed open leaves
    // INVALID_HANDLE_VALUE, which IsOpen reports. `sharing` sets what other opens of the file may
    // do while this handle lives.
    OpenElsewhere(const fs::path& path, DWORD access, DWORD sharing)
        : handle_(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenElsewhere() {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
    }
    // Copying is deleted so that one handle is never closed by two objects.
    OpenElsewhere(const OpenElsewhere&) = delete;
    OpenElsewhere& operator=(const OpenElsewhere&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

class WindowsFilesTest : public ::testing::Test {
  protected:
    // Names are u8string so that Japanese names reach the file system through fs::path as UTF-8,
    // whatever the narrow code page.
    fs::path Path(const std::u8string& name) const { return scratch_.Path() / fs::path(name); }
    std::string Write(const std::u8string& name, std::string_view bytes) const {
        testing::WriteBytesOrThrow(Path(name), bytes);
        return Utf8(Path(name));
    }
    std::string Read(const std::u8string& name) const { return testing::ReadBytes(Path(name)); }
    std::vector<std::string> Entries() const { return scratch_.Entries(); }

    // Writes one line and commits; the saved file ends in CR LF, so "new" is read back as
    // "new\r\n".
    static void Save(const std::string& destination, std::string_view line) {
        AtomicTextFileWriter file(destination);
        file.WriteLine(line);
        file.Commit();
    }

    testing::ScratchDirectory scratch_;
};

TEST_F(WindowsFilesTest, ReadsAndSavesUnderJapaneseNamesWithSpaces) {
    fs::create_directory(Path(u8"ログ フォルダ"));
    const std::string source = Write(u8"ログ フォルダ/Ruviz 日本.dat", "\x82\xA0\r\n");
    EXPECT_EQ(ReadWholeFile(source), "\x82\xA0\r\n");
    const std::string destination = Utf8(Path(u8"ログ フォルダ/変換 済み.dat"));
    Save(destination, "new");
    EXPECT_EQ(Read(u8"ログ フォルダ/変換 済み.dat"), "new\r\n");
    // The same file reached through a ".." step counts as the same; the source and destination do
    // not.
    EXPECT_TRUE(
        IsSameFile(destination, Utf8(Path(u8"ログ フォルダ/../ログ フォルダ/変換 済み.dat"))));
    EXPECT_FALSE(IsSameFile(source, destination));
}

TEST_F(WindowsFilesTest, ReadingGivesTheCodeOfTheCause) {
    fs::create_directory(Path(u8"folder"));
    // A missing file and a missing folder give different codes. A folder read as a file is access
    // denied, and a name with byte 0xFF, which is not UTF-8, gives path not found.
    EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(Utf8(Path(u8"missing.dat"))); }),
              io_code::kFileNotFound);
    EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(Utf8(Path(u8"no/missing.dat"))); }),
              io_code::kPathNotFound);
    EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(Utf8(Path(u8"folder"))); }),
              io_code::kAccessDenied);
    EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(std::string("a\xFF.dat")); }),
              io_code::kPathNotFound);
}

TEST_F(WindowsFilesTest, FileAnotherProgramWritesFailsWithCode32) {
    const std::string source = Write(u8"Ruviz.dat", "log");
    {
        // This handle writes and shares reading and writing, yet reading fails: the reading open
        // does not share writing, so it conflicts with a handle that already writes.
        const OpenElsewhere writer(Path(u8"Ruviz.dat"), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(source); }), io_code::kSharingViolation);
    }
    // Opened after the block has closed the writer, it allows only reading; the read still
    // succeeds, so ReadWholeFile asks for read access alone.
    const OpenElsewhere reader(Path(u8"Ruviz.dat"), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(ReadWholeFile(source), "log");
}

TEST_F(WindowsFilesTest, KindsOfFiles) {
    fs::create_directory(Path(u8"folder"));
    const std::string file = Write(u8"file.dat", "");
    EXPECT_TRUE(IsRegularFile(file));
    EXPECT_FALSE(IsRegularFile(Utf8(Path(u8"folder"))));
    EXPECT_FALSE(IsRegularFile(Utf8(Path(u8"missing.dat"))));
    // NUL is a device name, not a regular file.
    EXPECT_FALSE(IsRegularFile("NUL"));
}

// A writer that ends without Commit leaves the old content and no file of its own, whether or not
// the destination existed. Before Commit the destination still holds the old text.
TEST_F(WindowsFilesTest, SaveReplacesOnlyOnCommitAndLeavesNothingBehind) {
    const std::string destination = Write(u8"out.dat", "old\r\n");
    {
        AtomicTextFileWriter file(destination);
        file.WriteLine("dropped");
    }
    EXPECT_EQ(Read(u8"out.dat"), "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});
    {
        AtomicTextFileWriter file(Utf8(Path(u8"new.dat")));
        file.WriteLine("dropped");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});

    AtomicTextFileWriter file(destination);
    file.WriteLine("new");
    EXPECT_EQ(Read(u8"out.dat"), "old\r\n");
    file.Commit();
    EXPECT_EQ(Read(u8"out.dat"), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});
}

// Neither the destination nor its folder can be written, renamed or deleted while a save runs,
// so the name checked at the start is the name replaced at the end.
TEST_F(WindowsFilesTest, DestinationAndItsFolderAreHeldWhileSaving) {
    fs::create_directory(Path(u8"folder"));
    const std::string destination = Write(u8"folder/out.dat", "old\r\n");
    AtomicTextFileWriter file(destination);
    // Opening the destination to write, with every sharing flag, still fails with a sharing
    // violation, so the writer holds the file without sharing writes. GetLastError is read before
    // another call can change it.
    EXPECT_FALSE(OpenElsewhere(Path(u8"folder/out.dat"), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
                     .IsOpen());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Neither the file nor its folder can be moved while the writer lives.
    EXPECT_FALSE(MoveFileW(Path(u8"folder/out.dat").c_str(), Path(u8"moved.dat").c_str()));
    EXPECT_FALSE(MoveFileW(Path(u8"folder").c_str(), Path(u8"moved").c_str()));
    file.WriteLine("new");
    file.Commit();
    EXPECT_EQ(Read(u8"folder/out.dat"), "new\r\n");
    // Entries gives names with the Windows separator, a backslash.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "folder\\out.dat"}));
}

TEST_F(WindowsFilesTest, RefusedSavesChangeNothing) {
    fs::create_directory(Path(u8"folder"));
    const std::string read_only = Write(u8"read-only.dat", "kept\r\n");
    SetFileAttributesW(Path(u8"read-only.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string in_use = Write(u8"in-use.dat", "kept\r\n");
    const OpenElsewhere reader(Path(u8"in-use.dat"), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());

    // Each cause of refusal has its own code. A read-only file, a folder and the NUL device give
    // access denied. A file another handle reads without sharing writes gives a sharing violation,
    // and a missing folder gives path not found.
    EXPECT_EQ(FileErrorCodeOf([&] { Save(read_only, "new"); }), io_code::kAccessDenied);
    EXPECT_EQ(FileErrorCodeOf([&] { Save(in_use, "new"); }), io_code::kSharingViolation);
    EXPECT_EQ(FileErrorCodeOf([&] { Save(Utf8(Path(u8"folder")), "new"); }),
              io_code::kAccessDenied);
    EXPECT_EQ(FileErrorCodeOf([&] { Save(Utf8(Path(u8"no/out.dat")), "new"); }),
              io_code::kPathNotFound);
    EXPECT_EQ(FileErrorCodeOf([&] { Save("NUL", "new"); }), io_code::kAccessDenied);
    // After every refusal the files keep their content and no temporary file is left in the
    // directory.
    EXPECT_EQ(Read(u8"read-only.dat"), "kept\r\n");
    EXPECT_EQ(Read(u8"in-use.dat"), "kept\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "in-use.dat", "read-only.dat"}));
    SetFileAttributesW(Path(u8"read-only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, ReplacedFileKeepsItsAttributes) {
    const std::string destination = Write(u8"out.dat", "old\r\n");
    SetFileAttributesW(Path(u8"out.dat").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    Save(destination, "new");
    EXPECT_EQ(Read(u8"out.dat"), "new\r\n");
    const DWORD attributes = GetFileAttributesW(Path(u8"out.dat").c_str());
    // The file left by the save still carries the hidden attribute the old one had.
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0U);
}

TEST_F(WindowsFilesTest, HardLinkedDestinationIsReplacedByANewFile) {
    const std::string destination = Write(u8"out.dat", "old\r\n");
    // Links a second name to the same file; where the file system refuses, the test is skipped.
    if (!CreateHardLinkW(Path(u8"other name.dat").c_str(), Path(u8"out.dat").c_str(), nullptr)) {
        GTEST_SKIP() << "this file system has no hard links";
    }
    Save(destination, "new");
    // The save puts a new file under the name instead of writing into the old one, so the other
    // name still reads the old text.
    EXPECT_EQ(Read(u8"out.dat"), "new\r\n");
    EXPECT_EQ(Read(u8"other name.dat"), "old\r\n");
}

}  // namespace
}  // namespace rozuduzod
