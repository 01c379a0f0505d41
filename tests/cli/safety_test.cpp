// What the converter does when things go wrong around it: the source log is never lost, the
// destination is replaced by a complete log or not at all, and what the converter says is true.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
using testing::kRecordLine;
using testing::ReadBytes;
using testing::RunResult;

std::string ErrorLine(const char* utf8_message) {
    return "rozuduzod-cli: " + std::string(utf8_message) + "\n";
}

class SafetyTest : public testing::ConverterTest {
  protected:
    void SetUp() override { testing::WriteBytes(dir_ / "src.dat", kRecord); }

    // Runs with a failure or interruption at the moment the saved file is made durable.
    RunResult RunWithSyncFault(const std::string& fault, std::vector<std::string> arguments) {
        return RunWithFault("ROZUDUZOD_SYNC_FAULT=" + fault, std::move(arguments));
    }
    // Runs with an interruption right after the converter has made the file `name`.
    RunResult RunWithCreateFault(const std::string& fault, const std::string& name,
                                 std::vector<std::string> arguments) {
        return RunWithFault("ROZUDUZOD_CREATE_FAULT=" + fault + ":" + name, std::move(arguments));
    }
    // Runs with another program changing the file `name` right after the converter first read it.
    RunResult RunWithReadFault(const std::string& change, const std::string& name,
                               std::vector<std::string> arguments) {
        return RunWithFault("ROZUDUZOD_READ_FAULT=" + change + ":" + name, std::move(arguments));
    }
    RunResult RunAsNobody(std::vector<std::string> arguments) {
        ConverterRun run = Arguments(std::move(arguments));
        run.user = kNobody;
        run.group = kNoGroup;
        return Run(run);
    }

    std::vector<std::string> Entries() const { return scratch_.Entries(); }

  private:
    RunResult RunWithFault(std::string setting, std::vector<std::string> arguments) {
        ConverterRun run = Arguments(std::move(arguments));
        run.environment = {"LD_PRELOAD=" ROZUDUZOD_FILE_FAULTS_PATH, std::move(setting),
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
        return Run(run);
    }
};

bool IsSuperuser() { return geteuid() == 0; }
constexpr const char* kNeedsSuperuser = "playing another user needs the superuser";
constexpr const char* kWineIsItsOwners =
    "Wine runs a Windows program only for the user who owns its prefix";
constexpr const char* kNoPreloadOnWindows =
    "no library of this machine's can be preloaded into a Windows program under Wine";

// --- The source log as its own destination ---

struct SameFileCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> arguments;
    const char* source;
};

void PrintTo(const SameFileCase& test_case, std::ostream* out) { *out << test_case.name; }

class SameFileTest : public SafetyTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFileTest, RefusesAndKeepsTheSource) {
    GetParam().prepare(dir_);
    const std::vector<std::string> entries_before = Entries();
    const RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 1);
    const std::string destination =
        GetParam().arguments.size() > 1 ? GetParam().arguments[1] : "Diraz00.dat";
    EXPECT_EQ(result.err, ErrorLine((destination + ": 保存先のﾌｧｲﾙが変換元と同じです.").c_str()));
    EXPECT_EQ(ReadBytes(dir_ / GetParam().source), kRecord);
    EXPECT_EQ(Entries(), entries_before);
}

const std::vector<SameFileCase> kSameFileCases = {
    {"SamePath", [](const fs::path&) {}, {"src.dat", "src.dat"}, "src.dat"},
    {"OtherSpelling", [](const fs::path&) {}, {"src.dat", "./src.dat"}, "src.dat"},
    {"LinkToSource",
     [](const fs::path& dir) { fs::create_symlink("src.dat", dir / "link.dat"); },
     {"src.dat", "link.dat"},
     "src.dat"},
    {"HardLinkToSource",
     [](const fs::path& dir) { fs::create_hard_link(dir / "src.dat", dir / "hard.dat"); },
     {"src.dat", "hard.dat"},
     "src.dat"},
    {"SourceNamedAsDefaultDestination",
     [](const fs::path& dir) { fs::rename(dir / "src.dat", dir / "Diraz00.dat"); },
     {"Diraz00.dat"},
     "Diraz00.dat"},
};

INSTANTIATE_TEST_SUITE_P(Paths, SameFileTest, ::testing::ValuesIn(kSameFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Making the save durable ---

TEST_F(SafetyTest, FailingSyncLeavesTheDestinationAsItWas) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kNoPreloadOnWindows;
    }
    testing::WriteBytes(dir_ / "out.dat", "earlier");
    const RunResult result = RunWithSyncFault("file", {"src.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, ErrorLine("out.dat: I/O ｴﾗｰ (1005)"));
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), "earlier");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"out.dat", "src.dat"}));
}

TEST_F(SafetyTest, FailingSyncOfTheDirectoryComesAfterTheSaveSucceeded) {
    testing::WriteBytes(dir_ / "out.dat", "earlier");
    const RunResult result = RunWithSyncFault("directory", {"src.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), kConverted);
}

// A directory the user may write but not list cannot be synced; the save is done all the same.
TEST_F(SafetyTest, DirectoryThatMayNotBeReadTakesTheSave) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kWineIsItsOwners;
    }
    if (!IsSuperuser()) {
        GTEST_SKIP() << kNeedsSuperuser;
    }
    fs::permissions(dir_, fs::perms::all);
    fs::create_directory(dir_ / "drop");
    ASSERT_EQ(chown((dir_ / "drop").c_str(), kNobody, kNoGroup), 0);
    fs::permissions(dir_ / "drop", fs::perms::owner_write | fs::perms::owner_exec);
    const RunResult result = RunAsNobody({"src.dat", "drop/out.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir_ / "drop" / "out.dat"), kConverted);
}

// --- Interrupting a save ---

class InterruptedSaveTest : public SafetyTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedSaveTest, LeavesNoTemporaryFileAndEndsAsTheSignalAsks) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kNoPreloadOnWindows;
    }
    testing::WriteBytes(dir_ / "out.dat", "earlier");
    const RunResult replacing =
        RunWithSyncFault("signal:" + std::to_string(GetParam()), {"src.dat", "out.dat"});
    EXPECT_EQ(replacing.signal, GetParam());
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), "earlier");

    const RunResult creating =
        RunWithSyncFault("signal:" + std::to_string(GetParam()), {"src.dat", "new.dat"});
    EXPECT_EQ(creating.signal, GetParam());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"out.dat", "src.dat"}));
}

// A link to a file not there yet leads the save to make that file; interrupted, the link is left
// leading nowhere, as it was.
TEST_P(InterruptedSaveTest, ThroughALinkLeavesTheLinkAsItWas) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kNoPreloadOnWindows;
    }
    fs::create_symlink("target.dat", dir_ / "link.dat");
    const RunResult result =
        RunWithSyncFault("signal:" + std::to_string(GetParam()), {"src.dat", "link.dat"});
    EXPECT_EQ(result.signal, GetParam());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.dat", "src.dat"}));
}

// The moment the file for the link has been made, before the save could take note of it, is the
// one where an interruption could leave it behind, empty.
TEST_P(InterruptedSaveTest, RightAfterTheFileForALinkIsMadeLeavesTheLinkAsItWas) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kNoPreloadOnWindows;
    }
    fs::create_symlink("target.dat", dir_ / "link.dat");
    const RunResult result = RunWithCreateFault("signal:" + std::to_string(GetParam()),
                                                "target.dat", {"src.dat", "link.dat"});
    EXPECT_EQ(result.signal, GetParam());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.dat", "src.dat"}));
}

const std::vector<int> kInterruptingSignals = {
    SIGINT,
    SIGTERM,
    SIGHUP,
};

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSaveTest, ::testing::ValuesIn(kInterruptingSignals),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// --- Permissions ---

TEST_F(SafetyTest, FileThisUserMayNotWriteIsKept) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kWineIsItsOwners;
    }
    if (!IsSuperuser()) {
        GTEST_SKIP() << kNeedsSuperuser;
    }
    fs::permissions(dir_, fs::perms::all);
    testing::WriteBytes(dir_ / "out.dat", "root's\r\n");
    fs::permissions(dir_ / "out.dat", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
    const RunResult result = RunAsNobody({"src.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, ErrorLine("out.dat: ﾌｧｲﾙへのｱｸｾｽが拒否されました."));
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), "root's\r\n");
    struct stat status {};
    ASSERT_EQ(stat((dir_ / "out.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"out.dat", "src.dat"}));
}

// --- Standard output ---

struct OutputCase {
    const char* name;
    std::vector<std::string> arguments;
    ConverterRun::Output output;
    const char* message;
};

void PrintTo(const OutputCase& test_case, std::ostream* out) { *out << test_case.name; }

class FailingOutputTest : public SafetyTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(FailingOutputTest, IsTheConvertersError) {
    if (testing::ConverterRunsOnNode() && GetParam().output == ConverterRun::Output::kClosed) {
        GTEST_SKIP() << "Node gives a program started without standard output /dev/null in its "
                        "place, so writing succeeds";
    }
    ConverterRun run = Arguments(GetParam().arguments);
    run.output = GetParam().output;
    const RunResult result = Run(run);
    EXPECT_EQ(result.exit_code, 1);
    // Windows tells a missing standard output by its own code for a handle that is none (6).
    const bool windows_without_output =
        testing::ConverterRunsOnWindows() && GetParam().output == ConverterRun::Output::kClosed;
    EXPECT_EQ(result.err,
              ErrorLine(windows_without_output ? "I/O ｴﾗｰ (1006)" : GetParam().message));
}

const std::vector<OutputCase> kOutputCases = {
    {"ListingToFullDisk",
     {"--list", "src.dat"},
     ConverterRun::Output::kFullDevice,
     "ﾃﾞｨｽｸがいっぱいです."},
    {"ListingWithoutOutput",
     {"--list", "src.dat"},
     ConverterRun::Output::kClosed,
     "I/O ｴﾗｰ (1009)"},
    {"HelpToFullDisk", {"--help"}, ConverterRun::Output::kFullDevice, "ﾃﾞｨｽｸがいっぱいです."},
    {"VersionWithoutOutput", {"--version"}, ConverterRun::Output::kClosed, "I/O ｴﾗｰ (1009)"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, FailingOutputTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `rozuduzod-cli --list ... | head` ends as every program does whose reader has gone.
TEST_F(SafetyTest, ReaderThatStopsEarlyEndsTheListingQuietly) {
    for (const bool ignored : {false, true}) {
        ConverterRun run = Arguments({"--list", "src.dat"});
        run.output = ConverterRun::Output::kPipeWithoutReader;
        run.sigpipe_ignored = ignored;
        const RunResult result = Run(run);
        if (testing::ConverterRunsOnWindows()) {
            // Windows has no SIGPIPE: the status a shell reports for a program it ended.
            EXPECT_EQ(result.exit_code, 128 + SIGPIPE) << "SIGPIPE ignored: " << ignored;
        } else {
            EXPECT_EQ(result.signal, SIGPIPE) << "SIGPIPE ignored: " << ignored;
        }
        EXPECT_EQ(result.err, "");
    }
}

// --- Running out of memory ---

struct EndlessCase {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const EndlessCase& test_case, std::ostream* out) { *out << test_case.name; }

class OutOfMemoryTest : public SafetyTest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(OutOfMemoryTest, EndsWithTheMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    if (testing::ConverterIsEmulated()) {
        GTEST_SKIP() << "an emulator takes more address space than the limit";
    }
    ConverterRun run = Arguments(GetParam().arguments);
    // Node reserves far more address space than such a limit allows; there the converter has
    // WebAssembly's own limit of its memory, 2 GiB.
    if (!testing::ConverterRunsOnNode()) {
        run.memory_limit = size_t{256} << 20;
    }
    const RunResult result = Run(run);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, ErrorLine("メモリが不足しています."));
    EXPECT_EQ(Entries(), std::vector<std::string>{"src.dat"});
}

const std::vector<EndlessCase> kEndlessCases = {
    {"SourceWithoutEnd", {"/dev/zero", "out.dat"}},
    {"ListingOfSourceWithoutEnd", {"--list", "/dev/zero"}},
    {"GasListWithoutEnd", {"-g", "/dev/zero", "src.dat", "out.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Files, OutOfMemoryTest, ::testing::ValuesIn(kEndlessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At every address space from the smallest in which the converter runs at all to 16 MB above
// it, memory runs out at another point of its work, from starting up to reporting: each ends in
// the complete log or in the message for the shortage, never in a crash or another message.
struct MemoryWalkCase {
    const char* name;
    std::vector<std::string> arguments;  // converting into out.dat
};

void PrintTo(const MemoryWalkCase& test_case, std::ostream* out) { *out << test_case.name; }

class MemoryWalkTest : public SafetyTest, public ::testing::WithParamInterface<MemoryWalkCase> {
  protected:
    RunResult RunWithin(std::vector<std::string> arguments, size_t memory_limit) {
        ConverterRun run = Arguments(std::move(arguments));
        run.memory_limit = memory_limit;
        return Run(run);
    }

    // The smallest address space, to a page, in which the converter starts with `arguments`
    // (a long argument takes space too). Below it, the system cannot load the converter and its
    // libraries, which ends it with status 127; the converter itself never ends so.
    size_t SmallestStartingLimit(const std::vector<std::string>& arguments) {
        constexpr size_t kPage = 4096;
        size_t too_small = 0;
        size_t enough = size_t{256} << 20;
        while (enough - too_small > kPage) {
            const size_t middle = (too_small + enough) / 2 / kPage * kPage;
            const bool started = RunWithin(arguments, middle).exit_code != 127;
            fs::remove(dir_ / "out.dat");
            (started ? enough : too_small) = middle;
        }
        return enough;
    }
};

TEST_P(MemoryWalkTest, EveryLimitConvertsOrTellsOfTheShortage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limits";
#endif
    if (testing::ConverterIsEmulated()) {
        GTEST_SKIP() << "an emulator takes more address space than the limits";
    }
    if (testing::ConverterRunsOnNode()) {
        GTEST_SKIP() << "Node reserves gigabytes of address space before the converter starts; "
                        "the converter's memory is WebAssembly's own, limited apart from it";
    }
    const std::vector<std::string>& arguments = GetParam().arguments;
    const RunResult unlimited = Run(arguments);
    ASSERT_EQ(unlimited.exit_code, 0) << unlimited.err;
    const std::string complete = ReadBytes(dir_ / "out.dat");
    fs::remove(dir_ / "out.dat");

    constexpr size_t kWalkedRange = size_t{16} << 20;
    constexpr size_t kStep = 100000;
    const size_t smallest = SmallestStartingLimit(arguments);
    for (size_t limit = smallest; limit <= smallest + kWalkedRange; limit += kStep) {
        const RunResult result = RunWithin(arguments, limit);
        if (result.exit_code == 0) {
            ASSERT_EQ(result.err, "") << "address space " << limit;
            ASSERT_EQ(ReadBytes(dir_ / "out.dat"), complete) << "address space " << limit;
            fs::remove(dir_ / "out.dat");
        } else {
            ASSERT_EQ(result.exit_code, 1) << "address space " << limit << ": " << result.err;
            ASSERT_EQ(result.err, ErrorLine("メモリが不足しています."))
                << "address space " << limit;
            ASSERT_EQ(Entries(), std::vector<std::string>{"src.dat"}) << "address space " << limit;
        }
    }
}

// 60,000 bytes of weather, converted to Shift-JIS and written into every record.
std::string LongWeather() {
    std::string weather;
    while (weather.size() < 60000) {
        weather += "晴れ";
    }
    return weather;
}

const std::vector<MemoryWalkCase> kMemoryWalkCases = {
    {"SampleLog",
     {"-g", ROZUDUZOD_EXAMPLES_DIR "/gas.dat", ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", "out.dat"}},
    {"SampleLogWithLongWeather",
     {"-w", LongWeather(), "-g", ROZUDUZOD_EXAMPLES_DIR "/gas.dat",
      ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", "out.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Converting, MemoryWalkTest, ::testing::ValuesIn(kMemoryWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Texts of the log on the terminal ---

std::string LogWithDistance(const std::string& distance) {
    return Sjis("1998\r\n5\r\n17\r\n") + distance + Sjis("\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n");
}

TEST_F(SafetyTest, ErrorLineShowsControlCharactersAsEscapes) {
    testing::WriteBytes(dir_ / "bad.dat", LogWithDistance("1\x1B[2J\n\t\x7F\x01\\"));
    const RunResult result = Run({"bad.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(
        result.err,
        ErrorLine("bad.dat:4: '1\\x1b[2J\\n\\t\\x7f\\x01\\\\' は浮動小数点数ではありません."));
}

TEST_F(SafetyTest, ErrorLineQuotesTheStartOfALongLine) {
    testing::WriteBytes(dir_ / "bad.dat", LogWithDistance(std::string(100000, '9') + "x"));
    const RunResult result = Run({"bad.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(
        result.err,
        ErrorLine(
            ("bad.dat:4: '" + std::string(200, '9') + "…' は浮動小数点数ではありません.").c_str()));
}

TEST_F(SafetyTest, ListingShowsControlCharactersAsEscapes) {
    testing::WriteBytes(dir_ / "odd.dat",
                        "a\x01\x1B"
                        "c\x7F"
                        "\r\n");
    const RunResult result = Run({"--list", "odd.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1),
              "1\ta\\x01\\x1bc\\x7f\t\t\t\t\t\t\t\t\n");
}

// --- A source log that another program changes ---

// Appends whole fill-ups to a file, one write each, starting over now and then, until it ends.
// Between two writes the file holds whole records; a reader that overlaps a write could see part
// of one.
class AppendingProgram {
  public:
    explicit AppendingProgram(const fs::path& path) : pid_(fork()) {
        if (pid_ == 0) {
            AppendForever(path);
        }
    }
    ~AppendingProgram() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    AppendingProgram(const AppendingProgram&) = delete;
    AppendingProgram& operator=(const AppendingProgram&) = delete;

  private:
    [[noreturn]] static void AppendForever(const fs::path& path) {
        for (;;) {
            const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
            for (int record = 0; record < 100; ++record) {
                (void)!write(fd, kRecord.data(), kRecord.size());
            }
            close(fd);
            (void)!truncate(path.c_str(), static_cast<off_t>(kRecord.size()));
        }
    }

    pid_t pid_;
};

// Another program changes the source log while it is read: a line added, or a byte changed with
// the modification time set back, as a rewrite within the clock's resolution looks.
class ChangedWhileReadTest : public SafetyTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ChangedWhileReadTest, IsRefusedAndNothingIsSaved) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << kNoPreloadOnWindows;
    }
    const RunResult result = RunWithReadFault(GetParam(), "src.dat", {"src.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, ErrorLine("src.dat: I/O ｴﾗｰ (32)"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"src.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedWhileReadTest, ::testing::Values("append", "rewrite"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SafetyTest, SourceThatChangesWhileReadIsNeverSavedTorn) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Windows holds off every other writer while the source is read, but a "
                        "Linux program writes past Wine's sharing";
    }
    const AppendingProgram appending(dir_ / "src.dat");
    int saves = 0;
    for (int run = 0; run < 40; ++run) {
        const RunResult result = Run({"src.dat", "out.dat"});
        if (result.exit_code != 0) {
            EXPECT_EQ(result.err, ErrorLine("src.dat: I/O ｴﾗｰ (32)"));
            continue;
        }
        ++saves;
        // Every record saved is whole: the same fill-up with its key.
        const std::string saved = ReadBytes(dir_ / "out.dat");
        size_t records = 0;
        for (size_t at = saved.find(kRecordLine.substr(3)); at != std::string::npos;
             at = saved.find(kRecordLine.substr(3), at + 1)) {
            ++records;
        }
        EXPECT_NE(saved.find("DataCount=" + std::to_string(records) + "\r\n"), std::string::npos)
            << saved;
    }
    // A read is over in far less time than the appending takes: most runs save.
    EXPECT_GT(saves, 0);
}

}  // namespace
}  // namespace rozuduzod
