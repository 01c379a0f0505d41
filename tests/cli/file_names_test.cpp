// What the converter makes of the files it is named: names as the bytes they are, and files that
// are no regular files, the same on every converter.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/cli/run_converter.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::ConverterRun;
using testing::kConverted;
using testing::kRecord;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

// A converter waiting for a writer or reader that never comes is ended by then.
constexpr unsigned kSecondsAtMost = 20;

std::string ErrorLine(const char* utf8_message) {
    return "rozuduzod-cli: " + std::string(utf8_message) + "\n";
}

class FileNamesTest : public testing::ConverterTest {
  protected:
    RunResult RunLimited(std::vector<std::string> arguments) {
        ConverterRun run = Arguments(std::move(arguments));
        run.time_limit = kSecondsAtMost;
        return Run(run);
    }

    std::vector<std::string> Entries() const { return scratch_.Entries(); }
};

// --- Names that are not UTF-8 ---

// A name holds any bytes but "/" and NUL; one that is not UTF-8 names that file, not another whose
// name some decoding made of it.
struct ByteNameCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> arguments;
    const char* destination;
    std::string converted;
    std::vector<std::string> entries;
};

void PrintTo(const ByteNameCase& test_case, std::ostream* out) { *out << test_case.name; }

class ByteNameTest : public FileNamesTest, public ::testing::WithParamInterface<ByteNameCase> {};

TEST_P(ByteNameTest, NamesThatFile) {
    if (testing::ConverterRunsOnWindows() &&
        std::string_view(GetParam().name).find("Destination") != std::string_view::npos) {
        GTEST_SKIP() << "Windows names files in UTF-16: a Windows program under Wine makes a "
                        "name that is not UTF-8 under another name";
    }
    GetParam().prepare(dir_);
    const RunResult result = RunLimited(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(dir_ / GetParam().destination), GetParam().converted);
    EXPECT_EQ(Entries(), GetParam().entries);
}

const std::string kGasName = Sjis("中央通り");

const std::vector<ByteNameCase> kByteNameCases = {
    {"Source",
     [](const fs::path& dir) { WriteBytes(dir / "s\xfe.dat", kRecord); },
     {"s\xfe.dat", "out.dat"},
     "out.dat",
     kConverted,
     {"out.dat", "s\xfe.dat"}},
    {"NewDestination",
     [](const fs::path& dir) { WriteBytes(dir / "src.dat", kRecord); },
     {"src.dat", "d\xfe.dat"},
     "d\xfe.dat",
     kConverted,
     {"d\xfe.dat", "src.dat"}},
    {"ExistingDestination",
     [](const fs::path& dir) {
         WriteBytes(dir / "src.dat", kRecord);
         WriteBytes(dir / "d\xfe.dat", "earlier");
     },
     {"src.dat", "d\xfe.dat"},
     "d\xfe.dat",
     kConverted,
     {"d\xfe.dat", "src.dat"}},
    {"DestinationLikeADecodedOne",
     [](const fs::path& dir) {
         WriteBytes(dir / "src.dat", kRecord);
         WriteBytes(dir / "d\xef\xbf\xbd.dat", "another");
     },
     {"src.dat", "d\xfe.dat"},
     "d\xef\xbf\xbd.dat",
     "another",
     {"d\xef\xbf\xbd.dat", "d\xfe.dat", "src.dat"}},
    {"GasList",
     [](const fs::path& dir) {
         WriteBytes(dir / "src.dat", kRecord);
         WriteBytes(dir / "g\xfe.dat", kGasName + "\r\n");
     },
     {"-g", "g\xfe.dat", "src.dat", "out.dat"},
     "out.dat",
     "[DirazData]\r\nDataCount=1\r\n" +
         Sjis("001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,") + kGasName +
         ",\r\n",
     {"g\xfe.dat", "out.dat", "src.dat"}},
};

INSTANTIATE_TEST_SUITE_P(Names, ByteNameTest, ::testing::ValuesIn(kByteNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without /proc (a chroot, a minimal container) the Node converter has only Node's decoding of its
// arguments: one that was not UTF-8 is refused rather than taken as another file's name. The
// native converter receives the bytes themselves.
TEST_F(FileNamesTest, NameThatIsNotUtf8WithoutProc) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Wine itself needs /proc";
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need /proc";
#endif
    WriteBytes(dir_ / "src.dat", kRecord);
    ConverterRun run = Arguments({"src.dat", "d\xfe.dat"});
    run.time_limit = kSecondsAtMost;
    run.own_mount_namespace = true;
    run.wrapper = {"/bin/sh", "-c",
                   "umount -l /proc 2>/dev/null; test ! -e /proc/self || exit 125\n"
                   "exec \"$@\"",
                   "sh"};
    const RunResult result = Run(run);
    if (result.exit_code == testing::kNotStaged) {
        GTEST_SKIP() << "this machine cannot stage the case: " << result.err;
    }
    if (testing::ConverterRunsOnNode()) {
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_TRUE(result.err.starts_with("rozuduzod-cli: argument 2 ")) << result.err;
        EXPECT_EQ(Entries(), std::vector<std::string>{"src.dat"});
    } else {
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadBytes(dir_ / "d\xfe.dat"), kConverted);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"d\xfe.dat", "src.dat"}));
    }
}

// --- Files that are no regular files ---

// A destination that is a pipe or a device is refused at once: it is not a file a save could
// replace, and opening it could wait for a reader or do what opening a device does.
struct SpecialDestinationCase {
    const char* name;
    std::function<std::string(const fs::path&)> prepare;  // gives the destination to name
};

void PrintTo(const SpecialDestinationCase& test_case, std::ostream* out) { *out << test_case.name; }

class SpecialDestinationTest : public FileNamesTest,
                               public ::testing::WithParamInterface<SpecialDestinationCase> {};

bool IsCharacterDevice(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

TEST_P(SpecialDestinationTest, IsRefusedAtOnce) {
    WriteBytes(dir_ / "src.dat", kRecord);
    const std::string destination = GetParam().prepare(dir_);
    const std::vector<std::string> entries_before = Entries();
    const RunResult result = RunLimited({"src.dat", destination});
    EXPECT_EQ(result.signal, 0) << "the converter did not end by itself";
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, ErrorLine((destination + ": ﾌｧｲﾙへのｱｸｾｽが拒否されました.").c_str()));
    EXPECT_EQ(Entries(), entries_before);
    if (fs::exists(fs::symlink_status(dir_ / "fifo"))) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "fifo")));
    }
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

const std::vector<SpecialDestinationCase> kSpecialDestinationCases = {
    {"Pipe",
     [](const fs::path& dir) {
         mkfifo((dir / "fifo").c_str(), 0644);
         return std::string("fifo");
     }},
    {"LinkToPipe",
     [](const fs::path& dir) {
         mkfifo((dir / "fifo").c_str(), 0644);
         fs::create_symlink("fifo", dir / "link.dat");
         return std::string("link.dat");
     }},
    {"Device", [](const fs::path&) { return std::string("/dev/null"); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialDestinationTest,
                         ::testing::ValuesIn(kSpecialDestinationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A source log comes through a pipe as well as from a file: a script may hand one over so.
TEST_F(FileNamesTest, SourceThroughAPipeIsRead) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "a Linux FIFO is no Windows pipe: Wine reads it without waiting for its "
                        "writer, so the source is empty";
    }
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    const std::string fifo = (dir_ / "fifo").string();
    // The writer waits for the converter to open the pipe, for as long as the converter may run.
    std::thread writer([&fifo] {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsAtMost);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                fcntl(fd, F_SETFL, 0);
                (void)!write(fd, kRecord.data(), kRecord.size());
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const RunResult result = RunLimited({"fifo", "out.dat"});
    writer.join();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"), kConverted);
}

}  // namespace
}  // namespace rozuduzod
