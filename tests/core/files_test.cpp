// Reading files whole, as the source log and the gas list are read.

#include "core/files/files.hpp"

#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/support/file_error_code.hpp"
#include "tests/support/lock_holder.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

using testing::FileErrorCodeOf;
namespace fs = std::filesystem;

// Every test gets a fresh ScratchDirectory. Its Write creates a file and returns that file's path,
// and its PathOf names a path inside the directory without creating anything.
class FilesTest : public ::testing::Test {
  protected:
    testing::ScratchDirectory directory_;
};

TEST_F(FilesTest, SnapshotHoldsEveryByte) {
    // The length 6 must be given because the NUL would otherwise end the literal early. CR LF, NUL
    // and the Ctrl-Z byte 0x1A all sit inside the data, so the whole-file read must keep them and
    // stop at none of them.
    const std::string bytes = std::string("a\r\n\0\x1A\x82", 6) + std::string(300000, 'z');
    EXPECT_EQ(ReadWholeFile(directory_.Write("in.dat", bytes)), bytes);
    // An empty file reads as an empty string, not as an error.
    EXPECT_EQ(ReadWholeFile(directory_.Write("empty.dat", "")), "");
}

TEST_F(FilesTest, ReadsFilesThatAreNoPlainFiles) {
    // /dev/null is a device, not a regular file, and still reads as empty.
    EXPECT_EQ(ReadWholeFile("/dev/null"), "");
    // The system's own files tell no size, and are read all the same.
    EXPECT_NE(ReadWholeFile("/proc/self/status").find("Name:"), std::string::npos);
}

struct OpenFailureCase {
    const char* name;
    const char* path;
    int code;
};

void PrintTo(const OpenFailureCase& test_case, std::ostream* out) { *out << test_case.name; }

class SnapshotOpenFailureTest : public FilesTest,
                                public ::testing::WithParamInterface<OpenFailureCase> {};

// Each case runs in a directory that holds a plain file, a folder and a link to a missing name, so
// every path in kOpenFailureCases lands on one of these three or on nothing.
TEST_P(SnapshotOpenFailureTest, GivesCodeOfCause) {
    directory_.Write("file.dat", "a\r\n");
    fs::create_directory(directory_.PathOf("folder.dat"));
    fs::create_symlink("missing.dat", directory_.PathOf("dangling.dat"));
    EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(directory_.PathOf(GetParam().path)); }),
              GetParam().code);
}

// The cause decides the code. A missing last name gives kFileNotFound. A missing folder, or a file
// used as a folder before the last name, gives kPathNotFound. A folder gives kAccessDenied. A
// dangling link reads like a missing file.
const std::vector<OpenFailureCase> kOpenFailureCases = {
    {"MissingFile", "missing.dat", io_code::kFileNotFound},
    {"MissingDirectory", "missing/in.dat", io_code::kPathNotFound},
    {"FileAsDirectory", "file.dat/in.dat", io_code::kPathNotFound},
    {"Directory", "folder.dat", io_code::kAccessDenied},
    {"DanglingLink", "dangling.dat", io_code::kFileNotFound},
};

INSTANTIATE_TEST_SUITE_P(Paths, SnapshotOpenFailureTest, ::testing::ValuesIn(kOpenFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, FileAnotherProgramWritesFailsWithCode32) {
    const std::string path = directory_.Write("in.dat", "a\r\n");
    // An exclusive flock held by LockHolder stands for another program writing. The read must fail
    // at once with kSharingViolation, since a read that waited would hang this test.
    LockHolder writer(path, LOCK_EX);
    ASSERT_TRUE(writer.Locked());
    try {
        ReadWholeFile(path);
        FAIL() << "read a file another program writes";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Code(), io_code::kSharingViolation);
        // The message carries the sharing-violation code, 32, in brackets.
        EXPECT_EQ(error.Message(), Sjis("I/O ｴﾗｰ (32)"));
    }
    // After the lock is released, the same path reads normally, so the failure came only from the
    // lock.
    writer.Release();
    EXPECT_EQ(ReadWholeFile(path), "a\r\n");
}

TEST_F(FilesTest, FileIsSharedWithOtherReaders) {
    const std::string path = directory_.Write("in.dat", "a\r\n");
    // A shared lock, as other readers hold, does not stop the read.
    LockHolder reader(path, LOCK_SH);
    ASSERT_TRUE(reader.Locked());
    EXPECT_EQ(ReadWholeFile(path), "a\r\n");
}

// IsRegularFile follows symbolic links: a link to a file counts, while a folder or a missing name
// does not.
TEST_F(FilesTest, IsRegularFileTakesOnlyFiles) {
    directory_.Write("file.dat", "");
    fs::create_directory(directory_.PathOf("folder.dat"));
    fs::create_symlink("file.dat", directory_.PathOf("link.dat"));
    EXPECT_TRUE(IsRegularFile(directory_.PathOf("file.dat")));
    EXPECT_TRUE(IsRegularFile(directory_.PathOf("link.dat")));
    EXPECT_FALSE(IsRegularFile(directory_.PathOf("folder.dat")));
    EXPECT_FALSE(IsRegularFile(directory_.PathOf("missing.dat")));
}

// IsSameFile compares the file that each path reaches, so ".." steps, symbolic links and hard
// links all lead to the same file. A file with equal content is still a different file. A missing
// path never matches, not even itself.
TEST_F(FilesTest, SameFileIsFoundWhateverLeadsToIt) {
    const std::string file = directory_.Write("file.dat", "a");
    const std::string other = directory_.Write("other.dat", "a");
    fs::create_symlink("file.dat", directory_.PathOf("link.dat"));
    fs::create_hard_link(file, directory_.PathOf("hard.dat"));
    fs::create_directory(directory_.PathOf("sub"));
    EXPECT_TRUE(IsSameFile(file, file));
    EXPECT_TRUE(IsSameFile(file, directory_.PathOf("sub/../file.dat")));
    EXPECT_TRUE(IsSameFile(file, directory_.PathOf("link.dat")));
    EXPECT_TRUE(IsSameFile(file, directory_.PathOf("hard.dat")));
    EXPECT_FALSE(IsSameFile(file, other));
    EXPECT_FALSE(IsSameFile(file, directory_.PathOf("missing.dat")));
    EXPECT_FALSE(IsSameFile(directory_.PathOf("missing.dat"), directory_.PathOf("missing.dat")));
}

}  // namespace
}  // namespace rozuduzod
