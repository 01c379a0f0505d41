// Which file a save replaces: the one the user named, found once when the save starts, and no
// other, however the paths around it change or cannot be spelled; nothing is left behind. Each
// case runs the built converter where the path to the destination misleads: a working directory
// on a detached file system, another mount namespace's root, a descriptor of a removed file, no
// /proc, a working directory deeper than any path may be or below one the user may not enter,
// the destination's directory moved during the save, and a limit on file sizes.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/cli/run_converter.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::ConverterRun;
using testing::kConverted;
using testing::kNobody;
using testing::kNoGroup;
using testing::kRecord;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

// A command that runs `script` with sh; the script runs the converter as "$@".
std::vector<std::string> Shell(const std::string& script) {
    return {"/bin/sh", "-c", script, "sh"};
}

// `text` as one word of sh.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The converter refused with one line about `destination` that ends in `message`.
void ExpectRefusal(const RunResult& result, const std::string& destination,
                   const std::string& message = "") {
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.starts_with("rozuduzod-cli: " + destination + ": ") &&
                result.err.ends_with(message + "\n") &&
                std::count(result.err.begin(), result.err.end(), '\n') == 1)
        << result.err;
}

// The names in `directory`, sorted.
std::vector<std::string> NamesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsSuperuser() { return geteuid() == 0; }

class DestinationTest : public testing::ConverterTest {
  protected:
    void SetUp() override { WriteBytes(dir_ / "src.dat", kRecord); }
    void TearDown() override { EXPECT_EQ(ReadBytes(dir_ / "src.dat"), kRecord); }

    std::vector<std::string> Entries() const { return scratch_.Entries(); }
};

// Skips a case whose run could not be staged on this machine, saying why.
#define SKIP_UNLESS_STAGED(result)                                              \
    if ((result).exit_code == testing::kNotStaged) {                            \
        GTEST_SKIP() << "this machine cannot stage the case: " << (result).err; \
    }

// --- Paths that the kernel names otherwise ---

// The working directory is on a file system that was detached (`umount -l`) while in use. The
// kernel then names its files from that file system's own root: here "Ruviz.dat" in the working
// directory gets the source's own path. The save replaces the file the user named, not the
// source.
TEST_F(DestinationTest, WorkingDirectoryOnADetachedFileSystem) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "Wine reaches every file again by its Linux path, so what a Linux mount does "
               "under a Windows program is Wine's; Windows has no detached file systems or "
               "mount namespaces";
    }
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directory(elsewhere);
    fs::rename(dir_ / "src.dat", elsewhere / "Ruviz.dat");
    fs::create_directory(dir_ / "mnt");
    // Within the detached file system, the directories of the source's own path.
    const std::string inside = Quoted("mnt" + elsewhere.string());
    ConverterRun run = Arguments({(elsewhere / "Ruviz.dat").string(), "Ruviz.dat"});
    run.own_mount_namespace = true;
    run.wrapper =
        Shell("{ mount -t tmpfs tmpfs mnt && mkdir -p " + inside + " && printf earlier >" + inside +
              "/Ruviz.dat && cd " + inside + " && umount -l " + Quoted(dir_ / "mnt") +
              "; } || exit 125\n" + "\"$@\"; status=$?\n" +  //
              "cat Ruviz.dat >" + Quoted(dir_ / "saved.dat") + "\n" + "ls -A >" +
              Quoted(dir_ / "left.txt") + "\n" +  //
              "exit $status\n");
    const RunResult result = Run(run);
    fs::rename(elsewhere / "Ruviz.dat", dir_ / "src.dat");  // for the check of the source
    SKIP_UNLESS_STAGED(result);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir_ / "saved.dat"), kConverted);
    EXPECT_EQ(ReadBytes(dir_ / "left.txt"), "Ruviz.dat\n");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"elsewhere", "left.txt", "mnt", "saved.dat", "src.dat"}));
}

// A process in a mount namespace of its own, where a tmpfs over `directory` holds "out.dat" with
// `bytes`; it lives as long as this object.
class OtherMountNamespace {
  public:
    OtherMountNamespace(const fs::path& directory, const std::string& bytes) {
        int ready[2] = {-1, -1};
        int stop[2] = {-1, -1};
        if (pipe(ready) != 0 || pipe(stop) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(stop[1]);
            const bool staged = unshare(CLONE_NEWNS) == 0 &&
                                mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                mount("tmpfs", directory.c_str(), "tmpfs", 0, nullptr) == 0 &&
                                WriteBytes(directory / "out.dat", bytes);
            if (staged) {
                (void)!write(ready[1], "1", 1);
            }
            close(ready[1]);
            char ignored = 0;
            (void)!read(stop[0], &ignored, 1);  // until the test closes its end
            _exit(0);
        }
        close(ready[1]);
        close(stop[0]);
        stop_ = stop[1];
        char answer = 0;
        staged_ = pid_ > 0 && read(ready[0], &answer, 1) == 1;
        close(ready[0]);
    }
    ~OtherMountNamespace() {
        close(stop_);
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
        }
    }
    OtherMountNamespace(const OtherMountNamespace&) = delete;
    OtherMountNamespace& operator=(const OtherMountNamespace&) = delete;

    bool Staged() const { return staged_; }
    // `path` as this process reaches it in the other namespace.
    fs::path Reach(const fs::path& path) const {
        return "/proc/" + std::to_string(pid_) + "/root" + path.string();
    }

  private:
    pid_t pid_ = -1;
    int stop_ = -1;
    bool staged_ = false;
};

// A destination given through /proc/PID/root of a process in another mount namespace is that
// namespace's file; the file at the same path in the converter's own namespace stays as it was.
TEST_F(DestinationTest, ThroughTheRootOfAnotherMountNamespace) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "Wine reaches every file again by its Linux path, so what a Linux mount does "
               "under a Windows program is Wine's; Windows has no detached file systems or "
               "mount namespaces";
    }
    fs::create_directory(dir_ / "shared");
    WriteBytes(dir_ / "shared" / "out.dat", "ours");
    const OtherMountNamespace other(dir_ / "shared", "theirs");
    if (!other.Staged()) {
        GTEST_SKIP() << "this machine cannot mount a tmpfs in a mount namespace of its own";
    }
    const fs::path theirs = other.Reach(dir_ / "shared");
    const RunResult result = Run({"src.dat", (theirs / "out.dat").string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(theirs / "out.dat"), kConverted);
    EXPECT_EQ(NamesIn(theirs), std::vector<std::string>{"out.dat"});
    EXPECT_EQ(ReadBytes(dir_ / "shared" / "out.dat"), "ours");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"shared", "shared/out.dat", "src.dat"}));
}

// `exec 7<log.dat; rm log.dat; rozuduzod-cli src.dat /proc/self/fd/7`: the file open on the
// descriptor has no name left to replace, and the name the kernel shows for it, "log.dat
// (deleted)", is another file's.
TEST_F(DestinationTest, DescriptorOfARemovedFileIsRefused) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Windows has no descriptors named as files; under Wine such a name is "
                        "Wine's own Linux descriptor, which its file server does not share";
    }
    if (!fs::exists("/proc/self/fd")) {
        GTEST_SKIP() << "this machine has no /proc";
    }
    WriteBytes(dir_ / "log.dat", "log");
    WriteBytes(dir_ / "log.dat (deleted)", "unrelated");
    ConverterRun run = Arguments({"src.dat", "/proc/self/fd/7"});
    run.wrapper = Shell("exec 7<log.dat && rm log.dat || exit 125\nexec \"$@\"");
    const RunResult result = Run(run);
    SKIP_UNLESS_STAGED(result);
    ExpectRefusal(result, "/proc/self/fd/7");
    EXPECT_EQ(ReadBytes(dir_ / "log.dat (deleted)"), "unrelated");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"log.dat (deleted)", "src.dat"}));
}

// --- Without /proc (a chroot, a minimal container) ---

struct WithoutProcCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> arguments;
    const char* sync_fault;
    // The file that takes the converted log, or none when the save fails with `message`.
    const char* saved;
    const char* message;
    std::vector<std::string> entries;
};

void PrintTo(const WithoutProcCase& test_case, std::ostream* out) { *out << test_case.name; }

class WithoutProcTest : public DestinationTest,
                        public ::testing::WithParamInterface<WithoutProcCase> {};

TEST_P(WithoutProcTest, SavesAsWithIt) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Wine itself needs /proc";
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need /proc: without it they write warnings to standard "
                    "error and their leak check fails";
#endif
    const WithoutProcCase& test_case = GetParam();
    test_case.prepare(dir_);
    ConverterRun run = Arguments(test_case.arguments);
    run.own_mount_namespace = true;
    run.wrapper = Shell(
        "umount -l /proc 2>/dev/null; test ! -e /proc/self || exit 125\n"
        "exec \"$@\"");
    if (*test_case.sync_fault != '\0') {
        run.environment = {"LD_PRELOAD=" ROZUDUZOD_FILE_FAULTS_PATH,
                           std::string("ROZUDUZOD_SYNC_FAULT=") + test_case.sync_fault};
    }
    const RunResult result = Run(run);
    SKIP_UNLESS_STAGED(result);
    if (test_case.saved != nullptr) {
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadBytes(dir_ / test_case.saved), kConverted);
    } else {
        ExpectRefusal(result, test_case.arguments.back(), test_case.message);
    }
    EXPECT_EQ(Entries(), test_case.entries);
}

const std::vector<WithoutProcCase> kWithoutProcCases = {
    {"ExistingDestination",
     [](const fs::path& dir) { WriteBytes(dir / "out.dat", "earlier"); },
     {"src.dat", "out.dat"},
     "",
     "out.dat",
     nullptr,
     {"out.dat", "src.dat"}},
    {"LinkToAnExistingFile",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         WriteBytes(dir / "sub" / "target.dat", "earlier");
         fs::create_symlink("sub/target.dat", dir / "link.dat");
     },
     {"src.dat", "link.dat"},
     "",
     "sub/target.dat",
     nullptr,
     {"link.dat", "src.dat", "sub", "sub/target.dat"}},
    {"LinkToAFileNotThereYet",
     [](const fs::path& dir) { fs::create_symlink("target.dat", dir / "link.dat"); },
     {"src.dat", "link.dat"},
     "",
     "target.dat",
     nullptr,
     {"link.dat", "src.dat", "target.dat"}},
    {"LinkToAFileNotThereYetOnAFailingDisk",
     [](const fs::path& dir) { fs::create_symlink("target.dat", dir / "link.dat"); },
     {"src.dat", "link.dat"},
     "file",
     nullptr,
     "I/O ｴﾗｰ (1005)",
     {"link.dat", "src.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Destinations, WithoutProcTest, ::testing::ValuesIn(kWithoutProcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Working directories that no absolute path reaches ---

// A chain of directories deeper than the longest path the system takes (PATH_MAX), made, read
// and removed a step at a time.
class DeepDirectory {
  public:
    explicit DeepDirectory(const fs::path& top) : path_(top) {
        levels_.push_back(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (path_.string().size() <= PATH_MAX) {
            mkdirat(levels_.back(), kName.c_str(), 0700);
            levels_.push_back(openat(levels_.back(), kName.c_str(), O_RDONLY | O_DIRECTORY));
            path_ /= kName;
        }
    }
    ~DeepDirectory() {
        for (const std::string& name : Entries()) {
            unlinkat(levels_.back(), name.c_str(), 0);
        }
        for (size_t level = levels_.size() - 1; level > 0; --level) {
            close(levels_[level]);
            unlinkat(levels_[level - 1], kName.c_str(), AT_REMOVEDIR);
        }
        close(levels_.front());
    }
    DeepDirectory(const DeepDirectory&) = delete;
    DeepDirectory& operator=(const DeepDirectory&) = delete;

    const fs::path& Path() const { return path_; }

    void Write(const std::string& name, const std::string& bytes) const {
        const int fd = openat(levels_.back(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    std::string Read(const std::string& name) const {
        const int fd = openat(levels_.back(), name.c_str(), O_RDONLY);
        std::string bytes(65536, '\0');
        const ssize_t count = read(fd, bytes.data(), bytes.size());
        close(fd);
        bytes.resize(count > 0 ? static_cast<size_t>(count) : 0);
        return bytes;
    }
    // The names in the deepest directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        DIR* const directory = fdopendir(dup(levels_.back()));
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(directory);
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    inline static const std::string kName = std::string(200, 'd');
    fs::path path_;
    std::vector<int> levels_;  // the top, then each directory below it
};

TEST_F(DestinationTest, WorkingDirectoryDeeperThanAnyPath) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "Wine cannot start in a working directory deeper than PATH_MAX, nor has Windows "
               "such working directories";
    }
    if (testing::ConverterRunsOnNode()) {
        GTEST_SKIP() << "Node cannot start in a working directory deeper than PATH_MAX "
                        "(process.cwd() fails with ERANGE)";
    }
    const DeepDirectory deep(dir_);
    deep.Write("src.dat", kRecord);
    deep.Write("out.dat", "earlier");
    const RunResult result = testing::RunConverter(deep.Path(), Arguments({"src.dat", "out.dat"}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(deep.Read("out.dat"), kConverted);
    EXPECT_EQ(deep.Read("src.dat"), kRecord);
    EXPECT_EQ(deep.Entries(), (std::vector<std::string>{"out.dat", "src.dat"}));
}

// The user works in a directory of their own below one they may not enter (0700, another
// user's): every name is reached from the working directory, none by its absolute path.
TEST_F(DestinationTest, WorkingDirectoryBelowOneTheUserMayNotEnter) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Wine runs a Windows program only for the user who owns its prefix";
    }
    if (!IsSuperuser()) {
        GTEST_SKIP() << "playing another user needs the superuser";
    }
    fs::permissions(dir_, fs::perms::owner_all);
    const fs::path work = dir_ / "work";
    fs::create_directory(work);
    WriteBytes(work / "src.dat", kRecord);
    WriteBytes(work / "out.dat", "earlier");
    for (const fs::path& path : {work, work / "src.dat", work / "out.dat"}) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNoGroup), 0);
    }
    ConverterRun run = Arguments({"src.dat", "out.dat"});
    run.user = kNobody;
    run.group = kNoGroup;
    const RunResult result = testing::RunConverter(work, run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(work / "out.dat"), kConverted);
    struct stat status {};
    ASSERT_EQ(stat((work / "out.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(ReadBytes(work / "src.dat"), kRecord);
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"src.dat", "work", "work/out.dat", "work/src.dat"}));
}

// --- The destination's directory moved during the save ---

// The directory "sub" that holds the destination becomes "moved" at the moment the new log is
// made durable, maybe with a failure or an interruption right after: the save follows the
// directory, replacing the file it found there or leaving it as it was, and nothing is left
// behind in either place.
struct MovedDirectoryCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    const char* destination;
    const char* then;  // what happens after the move: nothing, "file" (EIO), or "signal:N"
    int exit_code;     // -1 for the signal's end
    const char* moved_file;
    const char* moved_bytes;  // what `moved_file` holds afterwards, or nullptr for the new log
    std::vector<std::string> entries;
};

void PrintTo(const MovedDirectoryCase& test_case, std::ostream* out) { *out << test_case.name; }

class MovedDirectoryTest : public DestinationTest,
                           public ::testing::WithParamInterface<MovedDirectoryCase> {};

TEST_P(MovedDirectoryTest, SaveFollowsTheDirectory) {
    const MovedDirectoryCase& test_case = GetParam();
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "no library of this machine's can be preloaded into a Windows program under "
               "Wine (Windows' own side keeps the directory from moving while it saves)";
    }
    if (testing::ConverterRunsOnNode()) {
        GTEST_SKIP() << "Node has no calls relative to an open directory: its save names the "
                        "destination's directory by a path, which a move leaves behind";
    }
    fs::create_directory(dir_ / "sub");
    test_case.prepare(dir_ / "sub");
    std::string fault = "rename-directory:sub:moved";
    if (*test_case.then != '\0') {
        fault += std::string(",") + test_case.then;
    }
    ConverterRun run = Arguments({"src.dat", test_case.destination});
    run.environment = {"LD_PRELOAD=" ROZUDUZOD_FILE_FAULTS_PATH, "ROZUDUZOD_SYNC_FAULT=" + fault,
                       "ASAN_OPTIONS=verify_asan_link_order=0"};
    const RunResult result = Run(run);
    if (test_case.exit_code < 0) {
        EXPECT_EQ(result.signal, SIGINT);
    } else if (test_case.exit_code == 0) {
        EXPECT_EQ(result.exit_code, 0) << result.err;
    } else {
        ExpectRefusal(result, test_case.destination, "I/O ｴﾗｰ (1005)");
    }
    if (test_case.moved_file != nullptr) {
        EXPECT_EQ(ReadBytes(dir_ / "moved" / test_case.moved_file),
                  test_case.moved_bytes != nullptr ? test_case.moved_bytes : kConverted);
    }
    EXPECT_EQ(Entries(), test_case.entries);
}

void EarlierOutDat(const fs::path& sub) { WriteBytes(sub / "out.dat", "earlier"); }
void LinkToFileNotThereYet(const fs::path& sub) {
    fs::create_symlink("target.dat", sub / "link.dat");
}
void Nothing(const fs::path&) {}

const std::vector<MovedDirectoryCase> kMovedDirectoryCases = {
    {"Replaces",
     EarlierOutDat,
     "sub/out.dat",
     "",
     0,
     "out.dat",
     nullptr,
     {"moved", "moved/out.dat", "src.dat"}},
    {"CreatesANewFile",
     Nothing,
     "sub/new.dat",
     "",
     0,
     "new.dat",
     nullptr,
     {"moved", "moved/new.dat", "src.dat"}},
    {"FailingDiskKeepsTheFile",
     EarlierOutDat,
     "sub/out.dat",
     "file",
     1,
     "out.dat",
     "earlier",
     {"moved", "moved/out.dat", "src.dat"}},
    {"FailingDiskMakesNoNewFile",
     Nothing,
     "sub/new.dat",
     "file",
     1,
     nullptr,
     nullptr,
     {"moved", "src.dat"}},
    {"FailingDiskThroughALinkToAFileNotThereYet",
     LinkToFileNotThereYet,
     "sub/link.dat",
     "file",
     1,
     nullptr,
     nullptr,
     {"moved", "moved/link.dat", "src.dat"}},
    {"InterruptionKeepsTheFile",
     EarlierOutDat,
     "sub/out.dat",
     "signal:2",
     -1,
     "out.dat",
     "earlier",
     {"moved", "moved/out.dat", "src.dat"}},
    {"InterruptionThroughALinkToAFileNotThereYet",
     LinkToFileNotThereYet,
     "sub/link.dat",
     "signal:2",
     -1,
     nullptr,
     nullptr,
     {"moved", "moved/link.dat", "src.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Saves, MovedDirectoryTest, ::testing::ValuesIn(kMovedDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Another program's file at the destination's name ---

// At the moment the new log is made durable, another program puts a file of its own where the
// destination is (or makes it, for a new file): the save replaces only the file it found, so it
// fails, and that program's file stays as it is.
struct DisplacedCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    const char* destination;
    const char* displaced;  // the name the other program takes
    std::vector<std::string> entries;
};

void PrintTo(const DisplacedCase& test_case, std::ostream* out) { *out << test_case.name; }

class DisplacedDestinationTest : public DestinationTest,
                                 public ::testing::WithParamInterface<DisplacedCase> {};

TEST_P(DisplacedDestinationTest, IsNotReplaced) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "no library of this machine's can be preloaded into a Windows program under "
               "Wine (Windows' own side holds the destination against other programs)";
    }
    const DisplacedCase& test_case = GetParam();
    test_case.prepare(dir_);
    ConverterRun run = Arguments({"src.dat", test_case.destination});
    run.environment = {"LD_PRELOAD=" ROZUDUZOD_FILE_FAULTS_PATH,
                       std::string("ROZUDUZOD_SYNC_FAULT=replace:") + test_case.displaced,
                       "ASAN_OPTIONS=verify_asan_link_order=0"};
    const RunResult result = Run(run);
    ExpectRefusal(result, test_case.destination, "I/O ｴﾗｰ (32)");
    EXPECT_EQ(ReadBytes(dir_ / test_case.displaced), "another program's\r\n");
    EXPECT_EQ(Entries(), test_case.entries);
}

const std::vector<DisplacedCase> kDisplacedCases = {
    {"ExistingFile",
     [](const fs::path& dir) { WriteBytes(dir / "out.dat", "earlier"); },
     "out.dat",
     "out.dat",
     {"out.dat", "src.dat"}},
    {"NewFile", [](const fs::path&) {}, "new.dat", "new.dat", {"new.dat", "src.dat"}},
    {"LinkToAFileNotThereYet",
     [](const fs::path& dir) { fs::create_symlink("target.dat", dir / "link.dat"); },
     "link.dat",
     "target.dat",
     {"link.dat", "src.dat", "target.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Destinations, DisplacedDestinationTest,
                         ::testing::ValuesIn(kDisplacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A limit on file sizes (`ulimit -f`) ---

// The new log is larger than the user's limit: the write fails with EFBIG (27), told as an I/O
// error, instead of the signal that would end the converter with the temporary file left.
class FileSizeLimitTest : public DestinationTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(FileSizeLimitTest, SmallerThanTheLogFailsTheSave) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Windows has no limit on the size of the files a program writes, and Wine "
                        "passes none on";
    }
    std::string records;
    for (int record = 0; record < 200; ++record) {
        records += kRecord;
    }
    WriteBytes(dir_ / "many.dat", records);
    WriteBytes(dir_ / "out.dat", "earlier");
    ConverterRun run = Arguments({"many.dat", GetParam()});
    run.file_size_limit = 4096;  // the log takes about 15,000 bytes
    const RunResult result = Run(run);
    ExpectRefusal(result, GetParam(), "I/O ｴﾗｰ (1027)");
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), "earlier");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"many.dat", "out.dat", "src.dat"}));
}

// A listing larger than the limit is an error of the converter's output, told as such, not an end
// by the signal that leaves the listing cut off without a word.
TEST_F(DestinationTest, ListingLargerThanTheFileSizeLimitIsAnError) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Windows has no limit on the size of the files a program writes, and Wine "
                        "passes none on";
    }
    std::string records;
    for (int record = 0; record < 200; ++record) {
        records += kRecord;
    }
    WriteBytes(dir_ / "many.dat", records);
    ConverterRun run = Arguments({"--list", "many.dat"});
    run.file_size_limit = 4096;  // the listing takes about 20,000 bytes
    const RunResult result = Run(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "rozuduzod-cli: I/O ｴﾗｰ (1027)\n");
}

INSTANTIATE_TEST_SUITE_P(Destinations, FileSizeLimitTest, ::testing::Values("out.dat", "new.dat"),
                         [](const auto& info) {
                             return std::string(info.param) == "out.dat" ? "ExistingFile"
                                                                         : "NewFile";
                         });

}  // namespace
}  // namespace rozuduzod
