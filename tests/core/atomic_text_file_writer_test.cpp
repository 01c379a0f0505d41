// Writing a text file whole or not at all, as the converted log is saved.

#include "core/files/atomic_text_file_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/files/files.hpp"
#include "tests/support/file_error_code.hpp"
#include "tests/support/lock_holder.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

using rozuduzod::ReadWholeFile;
using testing::FileErrorCodeOf;

// A fresh directory for each test.
class TextFileTest : public ::testing::Test {
  public:
    // Each helper takes a name relative to the scratch directory, so tests never build absolute
    // paths themselves.
    std::string PathOf(const std::string& name) const { return directory_.PathOf(name); }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        directory_.Write(name, bytes);
    }
    std::string ReadBytes(const std::string& name) const { return directory_.Read(name); }
    void MakeDirectory(const std::string& name) const {
        std::filesystem::create_directory(PathOf(name));
    }
    void MakeLink(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(target, PathOf(name));
    }
    // The names in the directory (and its subdirectories), sorted; temporary files show here.
    std::vector<std::string> Entries() const { return directory_.Entries(); }

    // stat's result is ignored, so for a missing file this returns the zeroed struct and ModeOf
    // gives 0.
    struct stat StatusOf(const std::string& name) const {
        struct stat status {};
        stat(PathOf(name).c_str(), &status);
        return status;
    }
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits. A
    // regular file with mode 0100640 gives 0640.
    mode_t ModeOf(const std::string& name) const { return StatusOf(name).st_mode & 07777; }

    // Commit is reached only if the constructor and every WriteLine succeed. When any of them
    // throws, the writer is destroyed uncommitted, which the tests below expect to leave the
    // destination as it was.
    void Save(const std::string& name, const std::vector<std::string>& lines) const {
        AtomicTextFileWriter file(PathOf(name));
        for (const std::string& line : lines) {
            file.WriteLine(line);
        }
        file.Commit();
    }

  private:
    testing::ScratchDirectory directory_;
};

// The lines include an empty one, an embedded NUL and two high Shift-JIS bytes, to show that lines
// are written byte for byte and only CRLF is added.
TEST_F(TextFileTest, WriterEndsEveryLineWithCrLf) {
    // Enough lines to be written out in several chunks before the commit.
    std::vector<std::string> lines = {"a", "", std::string("x\0y", 3), "\x82\xA0"};
    for (int number = 0; number < 20000; ++number) {
        lines.push_back("line " + std::to_string(number));
    }
    Save("out.dat", lines);

    // The expected bytes are built independently of the writer by appending CRLF to each line.
    std::string expected;
    for (const std::string& line : lines) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(ReadBytes("out.dat"), expected);
    // Entries would show a leftover temporary file, so this also proves that committing leaves
    // nothing behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});
}

// A writer destroyed without Commit must create neither the destination nor any temporary file.
TEST_F(TextFileTest, UncommittedSaveLeavesNewDestinationAbsent) {
    {
        AtomicTextFileWriter file(PathOf("out.dat"));
        file.WriteLine("a");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{});
}

TEST_F(TextFileTest, ExistingDestinationChangesOnlyOnCommit) {
    WriteBytes("out.dat", "old\r\n");
    {
        AtomicTextFileWriter file(PathOf("out.dat"));
        file.WriteLine("dropped");
    }
    EXPECT_EQ(ReadBytes("out.dat"), "old\r\n");

    AtomicTextFileWriter file(PathOf("out.dat"));
    file.WriteLine("new");
    // ReadBytes goes through the scratch directory, not ReadWholeFile, which the open writer
    // refuses with a sharing violation. The old content is still there before Commit.
    EXPECT_EQ(ReadBytes("out.dat"), "old\r\n");
    file.Commit();
    EXPECT_EQ(ReadBytes("out.dat"), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});
}

// prepare shapes the directory before the attempt, destination is relative to the scratch
// directory, and code is the io_code the writer's constructor must fail with.
struct RefusedSaveCase {
    const char* name;
    std::function<void(const TextFileTest&)> prepare;
    const char* destination;
    int code;
};

// Without this, gtest would try to print the std::function member. It prints the case name
// instead.
void PrintTo(const RefusedSaveCase& test_case, std::ostream* out) { *out << test_case.name; }

class RefusedSaveTest : public TextFileTest,
                        public ::testing::WithParamInterface<RefusedSaveCase> {};

// other.dat is written first so that the FileAsDirectory case has a regular file to treat as a
// directory, and so that the test can check an unrelated file is left alone. Entries are taken
// after prepare, so only the writer's own effect is compared. The constructor alone must fail.
TEST_P(RefusedSaveTest, FailsWithCodeAndChangesNothing) {
    WriteBytes("other.dat", "other\r\n");
    GetParam().prepare(*this);
    std::vector<std::string> entries_before = Entries();

    EXPECT_EQ(FileErrorCodeOf([&] { AtomicTextFileWriter file(PathOf(GetParam().destination)); }),
              GetParam().code);
    EXPECT_EQ(Entries(), entries_before);
    EXPECT_EQ(ReadBytes("other.dat"), "other\r\n");
}

// A directory, or a link to one, as destination gives kAccessDenied. A missing parent, or a parent
// that is a regular file, gives kPathNotFound.
const std::vector<RefusedSaveCase> kRefusedSaveCases = {
    {"Directory", [](const TextFileTest& test) { test.MakeDirectory("out.dat"); }, "out.dat",
     io_code::kAccessDenied},
    {"LinkToDirectory",
     [](const TextFileTest& test) {
         test.MakeDirectory("folder");
         // The link target "folder" resolves relative to the link's own directory.
         test.MakeLink("out.dat", "folder");
     },
     "out.dat", io_code::kAccessDenied},
    {"MissingDirectory", [](const TextFileTest&) {}, "missing/out.dat", io_code::kPathNotFound},
    {"FileAsDirectory", [](const TextFileTest&) {}, "other.dat/out.dat", io_code::kPathNotFound},
};

INSTANTIATE_TEST_SUITE_P(Destinations, RefusedSaveTest, ::testing::ValuesIn(kRefusedSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the mode bits decide, so a read-only file is kept even for the superuser.
TEST_F(TextFileTest, ReadOnlyDestinationIsRefusedAndKept) {
    WriteBytes("out.dat", "old\r\n");
    chmod(PathOf("out.dat").c_str(), 0444);
    // The constructor itself must refuse, before anything is written.
    EXPECT_EQ(FileErrorCodeOf([&] { AtomicTextFileWriter file(PathOf("out.dat")); }),
              io_code::kAccessDenied);
    EXPECT_EQ(ReadBytes("out.dat"), "old\r\n");
    // The refusal must not change the mode either.
    EXPECT_EQ(ModeOf("out.dat"), 0444u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});
}

// A chain of two relative links is followed to the end: the final target gets the new content, and
// both links stay links with their text unchanged.
TEST_F(TextFileTest, SaveThroughLinkReplacesTargetAndKeepsLink) {
    WriteBytes("target.dat", "old\r\n");
    MakeDirectory("sub");
    MakeLink("sub/first.dat", "second.dat");  // relative to the link's own directory
    MakeLink("sub/second.dat", "../target.dat");

    Save("sub/first.dat", {"new"});

    EXPECT_EQ(ReadBytes("target.dat"), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("sub/first.dat")));
    EXPECT_EQ(std::filesystem::read_symlink(PathOf("sub/second.dat")), "../target.dat");
    // No temporary file shows up next to the link or next to the target.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"sub", "sub/first.dat", "sub/second.dat", "target.dat"}));
}

// When the link points nowhere, the writer creates the file the link names, and the link is kept.
TEST_F(TextFileTest, SaveThroughDanglingLinkCreatesTarget) {
    MakeLink("link.dat", "target.dat");
    Save("link.dat", {"new"});
    EXPECT_EQ(ReadBytes("target.dat"), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.dat")));
}

// Before Commit, nothing may appear at the dangling link's target path.
TEST_F(TextFileTest, UnfinishedSaveThroughDanglingLinkLeavesNoTarget) {
    MakeLink("link.dat", "target.dat");
    {
        AtomicTextFileWriter file(PathOf("link.dat"));
        file.WriteLine("dropped");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"link.dat"});
}

// Treats the sysctl as on when its file starts with "1".
bool ProtectsLinksInSharedDirectories() {
    return ReadWholeFile("/proc/sys/fs/protected_symlinks").starts_with("1");
}

// A link another user planted in a shared directory such as /tmp could lead a save to any file
// this user may write, or make one where this user may create it; the system follows it for no
// one but the link's owner, and neither do we.
class PlantedLinkTest : public TextFileTest, public ::testing::WithParamInterface<bool> {};

// Both skips are needed: only the superuser can give a link to another user, and without the
// sysctl the system itself would follow the link.
TEST_P(PlantedLinkTest, IsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting a link of another user needs the superuser";
    }
    if (!ProtectsLinksInSharedDirectories()) {
        GTEST_SKIP() << "fs.protected_symlinks is off on this system";
    }
    const bool target_exists = GetParam();
    if (target_exists) {
        WriteBytes("precious.dat", "precious\r\n");
    }
    MakeDirectory("shared");
    // A world-writable sticky directory, the kind the sysctl protects.
    chmod(PathOf("shared").c_str(), 01777);
    MakeLink("shared/out.dat", PathOf("precious.dat"));
    // The test runs as uid 0, so ownership 65534 makes the link another user's.
    ASSERT_EQ(lchown(PathOf("shared/out.dat").c_str(), 65534, 65534), 0);
    const std::vector<std::string> entries_before = Entries();

    // Save must throw kAccessDenied. Whether or not precious.dat existed, the Entries check shows
    // nothing was created or left behind.
    EXPECT_EQ(FileErrorCodeOf([&] { Save("shared/out.dat", {"new"}); }), io_code::kAccessDenied);
    if (target_exists) {
        EXPECT_EQ(ReadBytes("precious.dat"), "precious\r\n");
    }
    EXPECT_EQ(Entries(), entries_before);
}

INSTANTIATE_TEST_SUITE_P(Targets, PlantedLinkTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ToAnExistingFile" : "ToAFileNotThereYet");
});

// The replacement is written by the superuser, yet it must end up with the old file's owner, group
// and mode.
TEST_F(TextFileTest, ReplacementKeepsOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    }
    WriteBytes("out.dat", "old\r\n");
    ASSERT_EQ(chown(PathOf("out.dat").c_str(), 65534, 65534), 0);
    chmod(PathOf("out.dat").c_str(), 0640);
    Save("out.dat", {"new"});
    EXPECT_EQ(ReadBytes("out.dat"), "new\r\n");
    EXPECT_EQ(StatusOf("out.dat").st_uid, 65534u);
    EXPECT_EQ(StatusOf("out.dat").st_gid, 65534u);
    EXPECT_EQ(ModeOf("out.dat"), 0640u);
}

// The mode is carried over without the superuser.
TEST_F(TextFileTest, ReplacementKeepsDestinationMode) {
    WriteBytes("out.dat", "old\r\n");
    chmod(PathOf("out.dat").c_str(), 0640);
    Save("out.dat", {"new"});
    EXPECT_EQ(ModeOf("out.dat"), 0640u);
}

TEST_F(TextFileTest, NewFileGetsModeOfFileMask) {
    // umask can only be read by setting it, so the old mask is set back at once.
    mode_t mask = umask(0);
    umask(mask);
    Save("out.dat", {"new"});
    // The file is expected with 0666 less the mask. A mask of 022 gives 0644.
    EXPECT_EQ(ModeOf("out.dat"), 0666u & ~mask);
}

TEST_F(TextFileTest, SaveOverFileReadByAnotherProgramFailsWithCode32) {
    WriteBytes("out.dat", "old\r\n");
    // LockHolder takes a shared flock on the file, standing in for another program reading it.
    LockHolder reader(PathOf("out.dat"), LOCK_SH);
    ASSERT_TRUE(reader.Locked());

    EXPECT_EQ(FileErrorCodeOf([&] { Save("out.dat", {"new"}); }), io_code::kSharingViolation);
    EXPECT_EQ(ReadBytes("out.dat"), "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.dat"});

    // The later Save succeeds once the lock is gone, which shows the failed save left no lock or
    // temporary file of its own.
    reader.Release();
    Save("out.dat", {"new"});  // a save after a failed save
    EXPECT_EQ(ReadBytes("out.dat"), "new\r\n");
}

TEST_F(TextFileTest, DestinationIsLockedWhileSaving) {
    WriteBytes("out.dat", "old\r\n");
    {
        AtomicTextFileWriter file(PathOf("out.dat"));
        // While the writer is open, both reading and a second writer are refused with
        // kSharingViolation.
        EXPECT_EQ(FileErrorCodeOf([&] { ReadWholeFile(PathOf("out.dat")); }),
                  io_code::kSharingViolation);
        EXPECT_EQ(FileErrorCodeOf([&] { AtomicTextFileWriter second(PathOf("out.dat")); }),
                  io_code::kSharingViolation);
    }
    // Destroying the uncommitted writer releases its lock, since the next Save succeeds.
    EXPECT_EQ(ReadBytes("out.dat"), "old\r\n");
    Save("out.dat", {"new"});
    EXPECT_EQ(ReadBytes("out.dat"), "new\r\n");
}

// --- Every path closes its files ---

size_t OpenFileCount() {
    // The iterator's own descriptor is listed in every count alike, so only a difference between
    // counts matters.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// Each read and save path, succeeding or failing, is run once, and any descriptor it leaks raises
// the count.
TEST_F(TextFileTest, FilesAreClosedOnEveryPath) {
    WriteBytes("in.dat", "a\r\nb\r\n");
    WriteBytes("read_only.dat", "old\r\n");
    chmod(PathOf("read_only.dat").c_str(), 0444);
    MakeDirectory("folder.dat");
    // Counted after the setup, so files the scratch directory opened and closed don't matter.
    size_t open_before = OpenFileCount();

    ReadWholeFile(PathOf("in.dat"));
    FileErrorCodeOf([&] { ReadWholeFile(PathOf("folder.dat")); });
    FileErrorCodeOf([&] { ReadWholeFile(PathOf("missing.dat")); });
    Save("in.dat", {"c"});
    {
        AtomicTextFileWriter uncommitted(PathOf("in.dat"));
        uncommitted.WriteLine("d");
    }
    FileErrorCodeOf([&] { Save("read_only.dat", {"e"}); });
    FileErrorCodeOf([&] { Save("folder.dat", {"e"}); });
    FileErrorCodeOf([&] { Save("missing/out.dat", {"e"}); });
    {
        LockHolder reader(PathOf("in.dat"), LOCK_SH);
        FileErrorCodeOf([&] { Save("in.dat", {"e"}); });
    }

    // Every path, thrown or returned, must have closed what it opened.
    EXPECT_EQ(OpenFileCount(), open_before);
}

}  // namespace
}  // namespace rozuduzod
