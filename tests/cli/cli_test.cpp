// Runs the built converter as a user's script would and checks what it prints, returns and writes.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lock_holder.hpp"
#include "run_converter.hpp"
#include "shift_jis.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

using CliTest = testing::ConverterTest;

// Two records: a full one dated before the tax change, and one whose line 4 is no number.
std::string SourceWithBadSecondRecord() {
    return Sjis(
        "1997\r\n3\r\n31\r\n412\r\n25\r\n1\r\n2\r\n2575\r\n0\r\n"
        "1998\r\n5\r\n17\r\n35,2\r\n");
}

TEST_F(CliTest, ConvertsTheSampleAsTheWindowSaves) {
    RunResult result = Run(
        {"-g", ROZUDUZOD_EXAMPLES_DIR "/gas.dat", ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"),
              ReadBytes(ROZUDUZOD_EXAMPLES_DIR "/Diraz00.expected.dat"));
}

TEST_F(CliTest, DefaultsToDiraz00AndGasListOfCurrentDirectory) {
    WriteBytes(dir_ / "gas.dat", Sjis("中央通り\r\n"));
    WriteBytes(dir_ / "Ruviz.dat",
               Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n"));
    RunResult result = Run({"-w", "曇り", "Ruviz.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir_ / "Diraz00.dat"),
              Sjis("[DirazData]\r\nDataCount=1\r\n"
                   "001=0,1998/05/17,Sun,  :  ,曇り,350.5,,30.00,11.68,3000,95,レギュラー,"
                   "中央通り,\r\n"));
}

TEST_F(CliTest, ListsTheGridInUtf8WithEscapes) {
    WriteBytes(dir_ / "gas.dat", Sjis("A\tB\\C\r\n"));
    WriteBytes(dir_ / "log.dat", Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n3\r\n3000\r\n0\r\n"));
    RunResult result = Run({"--list", "log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              "No\t年\t月\t日\t距離\t給油量\tガソリン\tスタンド\t金額\t燃費\n"
              "1\t1998\t5\t17\t 350.5\t 30.00\tA\\tB\\\\C\t軽油\t3000\t11.68\n");
    EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
}

TEST_F(CliTest, ListShowsInvalidBytesAsReplacementCharacter) {
    WriteBytes(dir_ / "log.dat", std::string("\x82\r\n", 3));
    RunResult result = Run({"--list", "log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1), "1\t\xEF\xBF\xBD\t\t\t\t\t\t\t\t\n");
}

// 5.902958103587056517e20 lies 12 below 2^69, within half a unit of the last bit below it: the
// reading rounds up into the next power of two.
TEST_F(CliTest, ListsADistanceThatRoundsUpToAPowerOfTwo) {
    WriteBytes(dir_ / "log.dat",
               Sjis("1998\r\n5\r\n17\r\n5.902958103587056517e20\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n"));
    RunResult result = Run({"--list", "log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1),
              "1\t1998\t5\t17\t590295810358705652000.0\t 30.00\t\tレギュラー\t3000\t"
              "19676527011956855100.00\n");
}

TEST_F(CliTest, ListPrintsRowsReadBeforeAnError) {
    WriteBytes(dir_ / "log.dat", SourceWithBadSecondRecord());
    RunResult result = Run({"--list", "log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "No\t年\t月\t日\t距離\t給油量\tガソリン\tスタンド\t金額\t燃費\n"
              "1\t1997\t3\t31\t 412.0\t 25.00\t\tハイオク\t2575\t16.48\n"
              "2\t1998\t5\t17\t\t\t\t\t\t\n");
    EXPECT_EQ(result.err, "rozuduzod-cli: log.dat:13: '35,2' は浮動小数点数ではありません.\n");
}

TEST_F(CliTest, ConversionErrorLeavesDestinationUntouched) {
    WriteBytes(dir_ / "log.dat", SourceWithBadSecondRecord());
    WriteBytes(dir_ / "Diraz00.dat", "earlier");
    RunResult result = Run({"log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rozuduzod-cli: log.dat:13: '35,2' は浮動小数点数ではありません.\n");
    EXPECT_EQ(ReadBytes(dir_ / "Diraz00.dat"), "earlier");
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const FailureCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailureTest, PrintsOneLineAndExitsWithOne) {
    WriteBytes(dir_ / "log.dat", Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n"));
    RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rozuduzod-cli: " + GetParam().message + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
}

const std::vector<FailureCase> kFailureCases = {
    {"MissingSource", {"missing.dat"}, "ﾌｧｲﾙが見つかりません."},
    {"ListingMissingSource", {"--list", "missing.dat"}, "ﾌｧｲﾙが見つかりません."},
    {"CheckingMissingSource", {"--check", "missing.dat"}, "ﾌｧｲﾙが見つかりません."},
    {"MissingGasList", {"-g", "nogas.dat", "log.dat"}, "ﾌｧｲﾙが見つかりません."},
    {"MissingDirectory", {"no/such/dir/log.dat"}, "不正なﾌｧｲﾙ名です."},
    {"WeatherWithoutShiftJisForm",
     {"-w", "晴れ\xF0\x9F\x98\x80", "log.dat"},
     "天気に Shift-JIS で表せない文字があります."},
    {"WeatherWithComma",
     {"-w", "晴れ,曇り", "log.dat"},
     "'晴れ,曇り' にはｶﾝﾏや改行を含められません."},
};

INSTANTIATE_TEST_SUITE_P(Errors, CliFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, PrintsUsageAndExitsWithTwo) {
    RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("rozuduzod-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("usage: rozuduzod-cli"), std::string::npos);
}

const std::vector<UsageCase> kUsageCases = {
    {"NoSource", {}},
    {"UnknownOption", {"-x", "log.dat"}},
    {"ThreeFiles", {"log.dat", "out.dat", "third.dat"}},
    {"WeatherOptionWithoutText", {"log.dat", "-w"}},
    {"ListingWithDestination", {"--list", "log.dat", "out.dat"}},
    {"ListingWithWeather", {"--list", "-w", "雨", "log.dat"}},
    {"HelpWithSource", {"--help", "log.dat"}},
    {"HelpWithVersion", {"--help", "--version"}},
};

INSTANTIATE_TEST_SUITE_P(WrongUsage, CliUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* word : {"--weather", "--gas", "--list", "--version", "DataCount="}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "rozuduzod-cli " ROZUDUZOD_VERSION "\n");
}

TEST_F(CliTest, DoubleDashEndsOptions) {
    WriteBytes(dir_ / "-log.dat",
               Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n"));
    RunResult result = Run({"--", "-log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir_ / "Diraz00.dat"));
}

TEST_F(CliTest, SourceLockedByAnotherProgramFailsWithCode32) {
    if (testing::ConverterRunsOnNode()) {
        GTEST_SKIP() << "Node has no advisory locks: a lock another program holds goes unnoticed";
    }
    WriteBytes(dir_ / "log.dat", "1998\r\n");
    LockHolder writer((dir_ / "log.dat").string(), LOCK_EX);
    ASSERT_TRUE(writer.Locked());
    RunResult result = Run({"log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "rozuduzod-cli: I/O ｴﾗｰ (32)\n");
}

}  // namespace
}  // namespace rozuduzod
