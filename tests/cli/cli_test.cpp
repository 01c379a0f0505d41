// Runs the built converter as a user's script would and checks what it prints, returns and writes.

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/file.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/cli/run_converter.hpp"
#include "tests/support/lock_holder.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::ConverterRun;
using testing::kRecord;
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

// out.dat must match the expected file byte for byte, and a successful conversion prints nothing
// at all.
TEST_F(CliTest, ConvertsTheSampleAsTheWindowSaves) {
    RunResult result = Run(
        {"-g", ROZUDUZOD_EXAMPLES_DIR "/gas.dat", ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat", "out.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(dir_ / "out.dat"),
              ReadBytes(ROZUDUZOD_EXAMPLES_DIR "/Diraz00.expected.dat"));
}

// With neither -g nor a destination, gas.dat of the current directory names station 1 and the
// result goes to Diraz00.dat; the line shows the fuel economy 350.5 / 30 = 11.68 and the weekday
// Sun, the C locale's name, which these runs get unless a case sets another locale.
TEST_F(CliTest, DefaultsToDiraz00AndGasListOfCurrentDirectory) {
    WriteBytes(dir_ / "gas.dat", Sjis("中央通り\r\n"));
    WriteBytes(dir_ / "Ruviz.dat", kRecord);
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

// A lone byte that is no Shift-JIS character lists as U+FFFD, EF BF BD in UTF-8, in the year cell,
// the eight cells after it stay empty and the run still succeeds; the substr drops the header
// line.
TEST_F(CliTest, ListShowsInvalidBytesAsReplacementCharacter) {
    WriteBytes(dir_ / "log.dat", std::string("\x82\r\n", 3));
    RunResult result = Run({"--list", "log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1), "1\t\xEF\xBF\xBD\t\t\t\t\t\t\t\t\n");
}

// 5.902958103587056517e20 lies 12 below 2^69, within half a unit of the last bit below it: the
// reading rounds up into the next power of two.
TEST_F(CliTest, ListsADistanceThatRoundsUpToAPowerOfTwo) {
    // The listing keeps 18 significant digits and fills the rest with zeros: 2^69 =
    // 590295810358705651712 shows as 590295810358705652000.0, and the economy 2^69 / 30 ≈
    // 19676527011956855057 as 19676527011956855100.00.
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

// A conversion that fails keeps an existing destination's old bytes and prints only its error.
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
    if (testing::ConverterRunsOnWindows() &&
        std::string_view(GetParam().name).starts_with("Name")) {
        GTEST_SKIP() << "Windows names hold no control characters and take a backslash as a "
                        "separator; bytes that are not UTF-8 reach a Windows program under Wine "
                        "as U+FFFD";
    }
    // A valid log.dat is present, so each failure comes from the file or option a case names and
    // not from the log.
    WriteBytes(dir_ / "log.dat", kRecord);
    RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rozuduzod-cli: " + GetParam().message + "\n");
    // No failure may leave a Diraz00.dat behind, not even an empty or partial one.
    EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
}

// A file error names its file as GNU tools do, "NAME: message"; a name is shown as the terminal
// may show it: valid UTF-8 as it is, TAB, LF, CR and backslash as in a cell, and any other control
// character and every byte that is not UTF-8 as \xNN.
const std::vector<FailureCase> kFailureCases = {
    {"MissingSource", {"missing.dat"}, "missing.dat: ﾌｧｲﾙが見つかりません."},
    {"ListingMissingSource", {"--list", "missing.dat"}, "missing.dat: ﾌｧｲﾙが見つかりません."},
    {"CheckingMissingSource", {"--check", "missing.dat"}, "missing.dat: ﾌｧｲﾙが見つかりません."},
    {"MissingGasList", {"-g", "nogas.dat", "log.dat"}, "nogas.dat: ﾌｧｲﾙが見つかりません."},
    {"CheckingWithMissingGasList",
     {"--check", "-g", "nogas.dat", "log.dat"},
     "nogas.dat: ﾌｧｲﾙが見つかりません."},
    {"MissingDirectory", {"no/such/dir/log.dat"}, "no/such/dir/log.dat: 不正なﾌｧｲﾙ名です."},
    {"SourceIsADirectory", {"."}, ".: ﾌｧｲﾙへのｱｸｾｽが拒否されました."},
    {"GasListIsADirectory", {"-g", ".", "log.dat"}, ".: ﾌｧｲﾙへのｱｸｾｽが拒否されました."},
    {"DestinationInMissingDirectory",
     {"log.dat", "no/such/dir/out.dat"},
     "no/such/dir/out.dat: 不正なﾌｧｲﾙ名です."},
    {"DestinationIsADirectory", {"log.dat", "."}, ".: ﾌｧｲﾙへのｱｸｾｽが拒否されました."},
    {"NameInUtf8", {"ログ\u00e9.dat"}, "ログ\u00e9.dat: ﾌｧｲﾙが見つかりません."},
    {"NameWithLineEndAndEscape",
     {"a\nb\r\tc\x1b[31m\x7f.dat"},
     "a\\nb\\r\\tc\\x1b[31m\\x7f.dat: ﾌｧｲﾙが見つかりません."},
    {"NameWithBackslash", {"a\\x41.dat"}, "a\\\\x41.dat: ﾌｧｲﾙが見つかりません."},
    {"NameNotUtf8", {"d\xfe\xc3.dat\xe3\x83"}, "d\\xfe\\xc3.dat\\xe3\\x83: ﾌｧｲﾙが見つかりません."},
    {"NameWithC1Control",
     {"a\xc2\x9b"
      "31m.dat"},
     "a\\xc2\\x9b31m.dat: ﾌｧｲﾙが見つかりません."},
    {"NameInUtf8OverlongForm", {"a\xc0\xaf.dat"}, "a\\xc0\\xaf.dat: ﾌｧｲﾙが見つかりません."},
    {"WeatherWithoutShiftJisForm",
     {"-w", "晴れ\xF0\x9F\x98\x80", "log.dat"},
     "天気に Shift-JIS で表せない文字があります."},
    {"WeatherWithComma",
     {"-w", "晴れ,曇り", "log.dat"},
     "'晴れ,曇り' にはｶﾝﾏや改行を含められません."},
};

INSTANTIATE_TEST_SUITE_P(Errors, CliFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike NameWithBackslash, where a backslash is doubled, a Windows converter shows the path's
// backslashes as they are, since they separate its folders.
TEST_F(CliTest, NamesAWindowsPathWithItsBackslashes) {
    if (!testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "only Windows separates a path's folders by backslashes";
    }
    const RunResult result = Run({"no\\such\\log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "rozuduzod-cli: no\\such\\log.dat: 不正なﾌｧｲﾙ名です.\n");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// The complaint must begin with the program prefix (rfind at 0 tests the start) and be followed by
// the usage, all on standard error.
TEST_P(CliUsageTest, PrintsUsageAndExitsWithTwo) {
    RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("rozuduzod-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("usage: rozuduzod-cli"), std::string::npos);
}

// No source, an unknown option, a third file, -w at the end with no value, and --list given a
// destination or a weather.
const std::vector<UsageCase> kUsageCases = {
    {"NoSource", {}},
    {"UnknownOption", {"-x", "log.dat"}},
    {"ThreeFiles", {"log.dat", "out.dat", "third.dat"}},
    {"WeatherOptionWithoutText", {"log.dat", "-w"}},
    {"ListingWithDestination", {"--list", "log.dat", "out.dat"}},
    {"ListingWithWeather", {"--list", "-w", "雨", "log.dat"}},
};

INSTANTIATE_TEST_SUITE_P(WrongUsage, CliUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, UsageComplaintShowsTheArgumentAsANameIsShown) {
    // An unknown option holding control characters is escaped as a file name would be; only the
    // complaint's first line is compared, since the usage follows it.
    RunResult result = Run({"-\x1b]0;x\x07", "log.dat"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "rozuduzod-cli: unknown option -\\x1b]0;x\\x07\n");
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    // Help must name every option and the DataCount= key of the output.
    for (const char* word : {"--weather", "--gas", "--list", "--version", "DataCount="}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    // Version prints the program name and the version the build defines, on one line to standard
    // output.
    EXPECT_EQ(version.out, "rozuduzod-cli " ROZUDUZOD_VERSION "\n");
}

TEST_F(CliTest, DoubleDashEndsOptions) {
    WriteBytes(dir_ / "-log.dat", kRecord);
    // "--" lets a source name begin with a dash; with no destination the result goes to
    // Diraz00.dat.
    RunResult result = Run({"--", "-log.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir_ / "Diraz00.dat"));
}

// The forms GNU tools take an option's value in, and options among the files in any order; each
// converts log.dat with the weather `weather`.
struct OptionFormCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string weather;
};

void PrintTo(const OptionFormCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliOptionFormTest : public CliTest, public ::testing::WithParamInterface<OptionFormCase> {};

TEST_P(CliOptionFormTest, TakesTheWeather) {
    WriteBytes(dir_ / "log.dat", kRecord);
    const RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The weather sits after the empty time field "  :  ," and before the next comma; searching
    // the Shift-JIS bytes proves it was written, an empty weather included.
    EXPECT_NE(ReadBytes(dir_ / "Diraz00.dat").find(Sjis("  :  ," + GetParam().weather + ",")),
              std::string::npos);
}

// Attached and separate values, an empty value after "=", shortened long names such as --wea and
// --w, the last -w winning, and a value taken as given even when it begins with a dash or reads
// --help or --.
const std::vector<OptionFormCase> kOptionFormCases = {
    {"ShortWithValueAttached", {"-w雨", "log.dat"}, "雨"},
    {"ShortWithValueApart", {"-w", "雨", "log.dat"}, "雨"},
    {"LongWithEquals", {"--weather=雨", "log.dat"}, "雨"},
    {"LongWithValueApart", {"--weather", "雨", "log.dat"}, "雨"},
    {"LongAbbreviated", {"--wea", "雨", "log.dat"}, "雨"},
    {"LongAbbreviatedWithEquals", {"--w=雨", "log.dat"}, "雨"},
    {"EmptyValueWithEquals", {"--weather=", "log.dat"}, ""},
    {"OptionAfterSource", {"log.dat", "-w", "雨"}, "雨"},
    {"OptionBetweenSourceAndDestination", {"log.dat", "--weather=雨", "Diraz00.dat"}, "雨"},
    {"LastWeatherWins", {"-w", "晴れ", "log.dat", "-w", "雨"}, "雨"},
    {"ValueBeginningWithADash", {"--weather", "-雨-", "log.dat"}, "-雨-"},
    {"HelpAsAValue", {"-w", "--help", "log.dat"}, "--help"},
    {"DoubleDashAsAValue", {"-w", "--", "log.dat"}, "--"},
};

INSTANTIATE_TEST_SUITE_P(GnuForms, CliOptionFormTest, ::testing::ValuesIn(kOptionFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Options after the files are options in every converter, also where the C library would stop
// at the first file when POSIXLY_CORRECT is set.
TEST_F(CliTest, OptionsFollowFilesWhateverPosixlyCorrectSays) {
    WriteBytes(dir_ / "log.dat", kRecord);
    // Arguments turns the words into a ConverterRun whose environment a test can extend; with
    // POSIXLY_CORRECT=1 the -w after log.dat must still be taken as an option.
    ConverterRun run = Arguments({"log.dat", "-w", "雨"});
    run.environment = {"POSIXLY_CORRECT=1"};
    const RunResult result = Run(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(ReadBytes(dir_ / "Diraz00.dat").find(Sjis(",雨,")), std::string::npos);
}

// After "--" every word is a file, also one that looks like an option; the names hold Japanese
// and spaces, which reach the Windows converter through UTF-16.
TEST_F(CliTest, DoubleDashMakesOptionsOfNoWordAfterIt) {
    WriteBytes(dir_ / "-w 雨 ログ.dat", kRecord);
    // "-w 雨 ログ.dat" is the source and "--help" the destination, so the weather comes from
    // --weather=雨 before "--" and no help is printed.
    const RunResult result = Run({"--weather=雨", "--", "-w 雨 ログ.dat", "--help"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The destination file named --help must exist and hold the weather.
    EXPECT_NE(ReadBytes(dir_ / "--help").find(Sjis(",雨,")), std::string::npos);
}

// --help and --version, the first of them given, win over everything else on the line, faults
// of it included; `alone` is what the converter prints for that one option alone.
struct StandingAloneCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string alone;
};

void PrintTo(const StandingAloneCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliStandingAloneTest : public CliTest,
                             public ::testing::WithParamInterface<StandingAloneCase> {};

TEST_P(CliStandingAloneTest, WinsOverTheRestOfTheLine) {
    // Running the winning option alone gives the output to expect, and that run must succeed
    // itself.
    const RunResult expected = Run({GetParam().alone});
    ASSERT_EQ(expected.exit_code, 0) << expected.err;
    const RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected.out);
    // Files were named on the line, yet none is written once help or version wins.
    EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
}

// "--he" and "--vers" are shortened names and "-h" the short help; the last case would otherwise
// be a complaint about too many files.
const std::vector<StandingAloneCase> kStandingAloneCases = {
    {"HelpWithSource", {"--help", "log.dat"}, "--help"},
    {"HelpAfterFiles", {"log.dat", "out.dat", "--help"}, "--help"},
    {"HelpBeforeUnknownOption", {"--help", "-x"}, "--help"},
    {"HelpAfterUnknownOption", {"--colour", "--help"}, "--help"},
    {"HelpAfterValueForOptionWithoutOne", {"--list=yes", "-h"}, "--help"},
    {"HelpAbbreviated", {"--he", "anything"}, "--help"},
    {"HelpWithVersion", {"--help", "--version"}, "--help"},
    {"VersionWithHelp", {"--version", "--help"}, "--version"},
    {"VersionWithTooManyFiles", {"--list", "--check", "a", "b", "c", "--vers"}, "--version"},
};

INSTANTIATE_TEST_SUITE_P(GnuForms, CliStandingAloneTest, ::testing::ValuesIn(kStandingAloneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a wrong command line is told as, in the first line, before the usage.
struct ComplaintCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string complaint;
};

void PrintTo(const ComplaintCase& test_case, std::ostream* out) { *out << test_case.name; }

class CliComplaintTest : public CliTest, public ::testing::WithParamInterface<ComplaintCase> {};

TEST_P(CliComplaintTest, SaysWhatIsWrongAndShowsTheUsage) {
    const RunResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    // Only the first line of standard error, the complaint, is compared in full.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "rozuduzod-cli: " + GetParam().complaint + "\n");
    EXPECT_NE(result.err.find("usage: rozuduzod-cli"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
}

// Only the first fault is told (-x, not --colour); a shortened name is quoted as typed (--wea,
// --che); an unknown option keeps its =value; after "--" the word --list counts as a third file.
const std::vector<ComplaintCase> kComplaintCases = {
    {"UnknownShortOption", {"-x", "log.dat"}, "unknown option -x"},
    {"UnknownShortOptions", {"-xyz", "log.dat"}, "unknown option -xyz"},
    {"UnknownLongOption", {"--colour", "log.dat"}, "unknown option --colour"},
    {"UnknownLongOptionWithValue", {"--colour=red", "log.dat"}, "unknown option --colour=red"},
    {"UnknownJapaneseOption", {"--天気=雨", "log.dat"}, "unknown option --天気=雨"},
    {"ShortOptionWithoutValue", {"log.dat", "-w"}, "option -w needs a value"},
    {"LongOptionWithoutValue", {"log.dat", "--gas"}, "option --gas needs a value"},
    {"AbbreviationWithoutValue", {"log.dat", "--wea"}, "option --wea needs a value"},
    {"ValueForOptionWithoutOne", {"--list=yes", "log.dat"}, "option --list takes no value"},
    {"ValueForAbbreviationWithoutOne", {"--che=1", "log.dat"}, "option --che takes no value"},
    {"FirstFaultIsTold", {"-x", "--colour", "log.dat"}, "unknown option -x"},
    {"DoubleDashAlone", {"--"}, "no source log given"},
    {"OptionAfterDoubleDashIsAFile",
     {"--", "log.dat", "out.dat", "--list"},
     "too many files given"},
};

INSTANTIATE_TEST_SUITE_P(GnuForms, CliComplaintTest, ::testing::ValuesIn(kComplaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, SourceLockedByAnotherProgramFailsWithCode32) {
    if (testing::ConverterRunsOnNode()) {
        GTEST_SKIP() << "Node has no advisory locks: a lock another program holds goes unnoticed";
    }
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "a Linux program's lock is no Windows sharing under Wine (the Windows "
                        "side's own tests hold the source open in Windows' way)";
    }
    WriteBytes(dir_ / "log.dat", "1998\r\n");
    // Holds an exclusive lock on the source so the converter meets it taken while it runs.
    LockHolder writer((dir_ / "log.dat").string(), LOCK_EX);
    ASSERT_TRUE(writer.Locked());
    RunResult result = Run({"log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    // The converter fails on the held lock with exit code 1 and reports it as an I/O error with
    // code 32.
    EXPECT_EQ(result.err, "rozuduzod-cli: log.dat: I/O ｴﾗｰ (32)\n");
}

// --- The gas list in the current directory ---

// A gas.dat whose status the system cannot tell is an error of that file, never a list that is
// not there (which would save every record with empty gas names).
struct GasStatusCase {
    const char* name;
    std::vector<std::string> environment;
    // Changes the directory after gas.dat and log.dat are written, so it can replace gas.dat
    // itself.
    void (*prepare)(const fs::path& directory);
    // Marks cases that depend on LD_PRELOAD, which an emulated converter does not honour.
    bool needs_preloading;
    std::string message;
};

void PrintTo(const GasStatusCase& test_case, std::ostream* out) { *out << test_case.name; }

class GasListStatusTest : public CliTest, public ::testing::WithParamInterface<GasStatusCase> {};

TEST_P(GasListStatusTest, IsAnErrorNamingTheList) {
    if (testing::ConverterRunsOnWindows() && std::string_view(GetParam().name) == "LinkLoop") {
        GTEST_SKIP() << "Windows gives its own code for a loop of links (1921), shown as "
                        "I/O ｴﾗｰ (2921)";
    }
    if (GetParam().needs_preloading && testing::ConverterIsEmulated()) {
        GTEST_SKIP() << "a preloaded library does not reach an emulated converter's calls";
    }
    WriteBytes(dir_ / "gas.dat", Sjis("中央通り\r\n"));
    WriteBytes(dir_ / "log.dat", kRecord);
    GetParam().prepare(dir_);
    // Converting, listing and checking all read gas.dat, and each must fail the same way with
    // nothing on standard output.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"log.dat"}, {"--list", "log.dat"}, {"--check", "log.dat"}}) {
        ConverterRun run = Arguments(arguments);
        run.environment = GetParam().environment;
        const RunResult result = Run(run);
        EXPECT_EQ(result.exit_code, 1) << arguments.front();
        EXPECT_EQ(result.out, "") << arguments.front();
        EXPECT_EQ(result.err, "rozuduzod-cli: gas.dat: " + GetParam().message + "\n")
            << arguments.front();
        EXPECT_FALSE(fs::exists(dir_ / "Diraz00.dat"));
    }
}

// FailingDisk preloads the library at ROZUDUZOD_FILE_FAULTS_PATH with ROZUDUZOD_STAT_FAULT naming
// gas.dat, and turns off ASan's link-order check so a sanitized converter accepts the library
// loaded ahead of its runtime. LinkLoop replaces gas.dat by a symbolic link to itself, which can
// never resolve.
const std::vector<GasStatusCase> kGasStatusCases = {
    {"FailingDisk",
     {"LD_PRELOAD=" ROZUDUZOD_FILE_FAULTS_PATH, "ROZUDUZOD_STAT_FAULT=gas.dat",
      "ASAN_OPTIONS=verify_asan_link_order=0"},
     [](const fs::path&) {},
     true,
     "I/O ｴﾗｰ (1005)"},
    {"LinkLoop",
     {},
     [](const fs::path& directory) {
         fs::remove(directory / "gas.dat");
         fs::create_symlink("gas.dat", directory / "gas.dat");
     },
     false,
     "I/O ｴﾗｰ (1040)"},
};

INSTANTIATE_TEST_SUITE_P(Unreadable, GasListStatusTest, ::testing::ValuesIn(kGasStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The user's locale ---

// True when this machine can load the locale natively (Node brings its own locale data).
bool CanLoadLocale(const std::string& name) {
    if (testing::ConverterRunsOnNode()) {
        return true;
    }
    // newlocale returns null for a locale that cannot be loaded; a loaded one is freed at once,
    // since only whether it loads matters.
    const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (locale == nullptr) {
        return false;
    }
    freelocale(locale);
    return true;
}

// Locales these tests load; scripts/setup generates them.
constexpr const char* kJapanese = "ja_JP.UTF-8";
// Lets day names be tested under a locale whose character set is not UTF-8.
constexpr const char* kJapaneseEucJp = "ja_JP.EUC-JP";
// A locale whose decimal separator is a comma, used by the separator cases.
constexpr const char* kGerman = "de_DE.UTF-8";
// A locale no machine has.
constexpr const char* kUnknown = "xx_XX.UTF-8";

struct LocaleCase {
    const char* name;
    // Replaces LC_ALL=C and LANG=C where given; "LC_ALL=" sets it empty, as good as unset.
    std::vector<std::string> environment;
    // Each of these must load on this machine or the case is skipped; the unknown-locale cases
    // need none.
    std::vector<const char*> locales_needed;
    std::string expected;  // the weekday written, or the distance listed
    std::string warning;   // the standard error expected
};

void PrintTo(const LocaleCase& test_case, std::ostream* out) { *out << test_case.name; }

class LocaleTest : public CliTest, public ::testing::WithParamInterface<LocaleCase> {
  protected:
    // If a needed locale cannot load, records why and returns an empty result without running; the
    // caller must skip once skipped_because_ is set, since GTEST_SKIP here would only leave this
    // helper.
    RunResult RunUnderLocale(std::vector<std::string> arguments) {
        for (const char* locale : GetParam().locales_needed) {
            if (!CanLoadLocale(locale)) {
                skipped_because_ = std::string(locale) +
                                   " is not generated on this machine (scripts/setup generates it)";
                return {};
            }
        }
        ConverterRun run = Arguments(std::move(arguments));
        run.environment = GetParam().environment;
        return Run(run);
    }
    std::string skipped_because_;
};

const std::string kUnknownLocaleWarning =
    "rozuduzod-cli: warning: xx_XX.UTF-8: ﾛｹｰﾙを読み込めません。"
    "その曜日名と小数点の代わりに Sun..Sat と '.' を使います.\n";

// Day names follow LC_TIME (after LC_ALL, before LANG), whatever LC_CTYPE says. 17 May 1998 is a
// Sunday.
class DayNameTest : public LocaleTest {};

TEST_P(DayNameTest, FollowsTheTimeCategory) {
    if (testing::ConverterRunsOnWindows() &&
        std::string_view(GetParam().name).starts_with("Unknown")) {
        GTEST_SKIP() << "Windows has one user locale for day names and numbers, not the POSIX "
                        "categories, and every locale is there to be had";
    }
    WriteBytes(dir_ / "log.dat", kRecord);
    const RunResult result = RunUnderLocale({"log.dat", "out.dat"});
    if (!skipped_because_.empty()) {
        GTEST_SKIP() << skipped_because_;
    }
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, GetParam().warning);
    // The destination is Shift-JIS; converting it to UTF-8 lets the expected 日 be compared as
    // written.
    const std::string converted = ShiftJisToUtf8(ReadBytes(dir_ / "out.dat"));
    EXPECT_NE(converted.find("001=0,1998/05/17," + GetParam().expected + ",  :  ,"),
              std::string::npos)
        << converted;
}

// AllBeforeTime keeps the default LC_ALL=C, which wins over LC_TIME; TimeBeforeLang and
// NumericNamesNoDays show that LC_TIME alone decides; TimeInEucJp still writes 日 though that
// locale's names are EUC-JP; an unknown locale falls back to Sun with the warning and never skips.
const std::vector<LocaleCase> kDayNameCases = {
    {"CLocale", {}, {}, "Sun", ""},
    {"AllJapanese", {std::string("LC_ALL=") + kJapanese}, {kJapanese}, "日", ""},
    {"LangJapaneseWithCharacterTypeC",
     {"LC_ALL=", std::string("LANG=") + kJapanese, "LC_CTYPE=C"},
     {kJapanese},
     "日",
     ""},
    {"TimeJapaneseAlone", {"LC_ALL=", std::string("LC_TIME=") + kJapanese}, {kJapanese}, "日", ""},
    {"TimeInEucJp",
     {"LC_ALL=", std::string("LC_TIME=") + kJapaneseEucJp},
     {kJapaneseEucJp},
     "日",
     ""},
    {"AllBeforeTime", {std::string("LC_TIME=") + kJapanese}, {kJapanese}, "Sun", ""},
    {"TimeBeforeLang",
     {"LC_ALL=", std::string("LANG=") + kJapanese, "LC_TIME=C"},
     {kJapanese},
     "Sun",
     ""},
    {"NumericNamesNoDays",
     {"LC_ALL=", std::string("LC_NUMERIC=") + kJapanese},
     {kJapanese},
     "Sun",
     ""},
    {"UnknownTimeIsTold",
     {"LC_ALL=", std::string("LC_TIME=") + kUnknown},
     {},
     "Sun",
     kUnknownLocaleWarning},
    {"UnknownLangIsTold",
     {"LC_ALL=", std::string("LANG=") + kUnknown},
     {},
     "Sun",
     kUnknownLocaleWarning},
};

INSTANTIATE_TEST_SUITE_P(Locales, DayNameTest, ::testing::ValuesIn(kDayNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The decimal separator follows LC_NUMERIC (after LC_ALL, before LANG), as the listing shows it.
class DecimalSeparatorTest : public LocaleTest {};

TEST_P(DecimalSeparatorTest, FollowsTheNumericCategory) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP() << "Windows has one user locale for day names and numbers, not the POSIX "
                        "categories, and every locale is there to be had";
    }
    // expected.substr(4, 1) is the separator the case expects, the ',' of " 350,5", so the log
    // holds the locale's own separator and the listing must read it and print it back.
    WriteBytes(dir_ / "log.dat", Sjis("1998\r\n5\r\n17\r\n350" + GetParam().expected.substr(4, 1) +
                                      "5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n"));
    const RunResult result = RunUnderLocale({"--list", "log.dat"});
    if (!skipped_because_.empty()) {
        GTEST_SKIP() << skipped_because_;
    }
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, GetParam().warning);
    EXPECT_NE(result.out.find("\t1998\t5\t17\t" + GetParam().expected + "\t"), std::string::npos)
        << result.out;
}

// German in LC_NUMERIC or LANG gives the comma unless LC_NUMERIC=C overrides it; German in LC_TIME
// leaves the point.
const std::vector<LocaleCase> kDecimalSeparatorCases = {
    {"NumericGerman", {"LC_ALL=", std::string("LC_NUMERIC=") + kGerman}, {kGerman}, " 350,5", ""},
    {"LangGermanWithNumericC",
     {"LC_ALL=", std::string("LANG=") + kGerman, "LC_NUMERIC=C"},
     {kGerman},
     " 350.5",
     ""},
    {"TimeGermanKeepsThePoint",
     {"LC_ALL=", std::string("LC_TIME=") + kGerman},
     {kGerman},
     " 350.5",
     ""},
    {"UnknownNumericIsTold",
     {"LC_ALL=", std::string("LC_NUMERIC=") + kUnknown},
     {},
     " 350.5",
     kUnknownLocaleWarning},
};

INSTANTIATE_TEST_SUITE_P(Locales, DecimalSeparatorTest, ::testing::ValuesIn(kDecimalSeparatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rozuduzod
