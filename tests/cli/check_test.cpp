// The check before converting, through the built converter: every fault of a log at once, with
// its line, and nothing written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/cli/run_converter.hpp"

namespace rozuduzod {
namespace {

namespace fs = std::filesystem;
using testing::RunResult;

using Lines = std::vector<std::string>;

// One valid record, one entry per log line in the order a record keeps them; LogOf starts every
// record from it and replaces only the positions a test names.
const Lines kGoodRecord = {"1998", "5", "17", "350.5", "30", "1", "1", "3000", "0"};

// Each map is one record and maps a 1-based position from 1 to 9 to the text that replaces
// kGoodRecord there, so an empty map yields the good record and {{4, "x"}} a record whose fourth
// line is x; every line ends in CR LF and the whole text goes through Sjis.
std::string LogOf(std::vector<std::map<int, std::string>> record_changes) {
    std::string bytes;
    for (const auto& changes : record_changes) {
        for (int position = 1; position <= 9; ++position) {
            const auto changed = changes.find(position);
            bytes += (changed != changes.end() ? changed->second
                                               : kGoodRecord[static_cast<size_t>(position - 1)]) +
                     "\r\n";
        }
    }
    return Sjis(bytes);
}

using CheckTest = testing::ConverterTest;

TEST_F(CheckTest, ReportsEveryFaultWithItsLineInOrder) {
    testing::WriteBytes(dir_ / "log.dat", LogOf({{{4, "350,5"}},
                                                 {{7, "4"}, {8, "3,000"}},
                                                 {},
                                                 {{5, "0.004"}},
                                                 {{2, "13"}},
                                                 {{1, "1998 "}}}));
    // The source is named in every report exactly as it was given, "./" included.
    const RunResult result = Run({"--check", "./log.dat"});
    // The four errors make the exit code 1 and the two notes do not add to it; reports go to
    // standard output, so standard error stays empty.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "./log.dat:4: '350,5' は浮動小数点数ではありません.\n"
              "./log.dat:16: 注意: 油種の番号 '4' は一覧にありません。空の名前で保存されます.\n"
              "./log.dat:17: '3,000' は浮動小数点数ではありません.\n"
              "./log.dat:32: 0 による浮動小数点数除算.\n"
              "./log.dat:38: 注意: '1998/13/17' は暦にない日付です。曜日は「？」で保存されます.\n"
              "./log.dat:46: '1998 ' は整数ではありません.\n"
              "./log.dat: ﾚｺｰﾄﾞ 6 件を読みました。ｴﾗｰ 4 件、注意 2 件.\n");
}

// Only the source log gets a summary line; the gas list given with -g is read but never reported
// on.
TEST_F(CheckTest, CleanLogPassesWithoutFault) {
    const RunResult result = Run(
        {"--check", "-g", ROZUDUZOD_EXAMPLES_DIR "/gas.dat", ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out,
              ROZUDUZOD_EXAMPLES_DIR "/Ruviz.dat: ﾚｺｰﾄﾞ 12 件を読みました。ｴﾗｰ 0 件、注意 0 件.\n");
}

// Notes tell what the conversion will do with an odd value; they are no fault.
TEST_F(CheckTest, NotesAloneLeaveTheCheckPassing) {
    testing::WriteBytes(dir_ / "log.dat", LogOf({{{7, "4"}}, {{2, "13"}}}));
    const RunResult result = Run({"--check", "log.dat"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "log.dat:7: 注意: 油種の番号 '4' は一覧にありません。空の名前で保存されます.\n"
              "log.dat:11: 注意: '1998/13/17' は暦にない日付です。曜日は「？」で保存されます.\n"
              "log.dat: ﾚｺｰﾄﾞ 2 件を読みました。ｴﾗｰ 0 件、注意 2 件.\n");
}

// Opening would stop in record 3; saving would already stop in record 1.
TEST_F(CheckTest, FindsTheSaveFaultsOfRecordsBeforeAnOpeningFault) {
    testing::WriteBytes(dir_ / "log.dat", LogOf({{{3, "x"}}, {{8, ""}}, {{6, "1.5"}}}));
    const RunResult result = Run({"--check", "log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "log.dat:3: 'x' は整数ではありません.\n"
              "log.dat:17: '' は浮動小数点数ではありません.\n"
              "log.dat:24: '1.5' は整数ではありません.\n"
              "log.dat: ﾚｺｰﾄﾞ 3 件を読みました。ｴﾗｰ 3 件、注意 0 件.\n");
}

// Two clean records, yet the weather fault is counted once, as one error, and not once per record.
TEST_F(CheckTest, WeatherFaultIsToldOnceWithoutALine) {
    testing::WriteBytes(dir_ / "log.dat", LogOf({{}, {}}));
    const RunResult result = Run({"--check", "-w", "晴れ,曇り", "log.dat"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "log.dat: '晴れ,曇り' にはｶﾝﾏや改行を含められません.\n"
              "log.dat: ﾚｺｰﾄﾞ 2 件を読みました。ｴﾗｰ 1 件、注意 0 件.\n");
}

// A source's name is shown as the terminal may show it: neither a line end nor an escape sequence
// of a name reaches the terminal.
TEST_F(CheckTest, ShowsTheSourceNameWithEscapes) {
    if (testing::ConverterRunsOnWindows()) {
        GTEST_SKIP()
            << "Windows names hold no control characters, and bytes that are not UTF-8 reach "
               "a Windows program under Wine as U+FFFD";
    }
    // The name holds a line feed, an escape sequence and a byte that is no UTF-8, and each must
    // reach the output as a backslash escape.
    const std::string name = "a\nb\x1b[2J\xfe.dat";
    testing::WriteBytes(dir_ / name, LogOf({{{4, "x"}}}));
    const RunResult result = Run({"--check", name});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "a\\nb\\x1b[2J\\xfe.dat:4: 'x' は浮動小数点数ではありません.\n"
              "a\\nb\\x1b[2J\\xfe.dat: ﾚｺｰﾄﾞ 1 件を読みました。ｴﾗｰ 1 件、注意 0 件.\n");
    // Converting the same log puts the same escaped name into its single error line on standard
    // error.
    const RunResult converting = Run({name, "out.dat"});
    EXPECT_EQ(converting.err,
              "rozuduzod-cli: a\\nb\\x1b[2J\\xfe.dat:4: 'x' は浮動小数点数ではありません.\n");
}

TEST_F(CheckTest, NeverWritesCreatesOrRemovesAFile) {
    testing::WriteBytes(dir_ / "log.dat", LogOf({{{4, "x"}}, {}}));
    testing::WriteBytes(dir_ / "Diraz00.dat", "earlier");
    // Maps each file name to its content and last write time, so a write that leaves the bytes as
    // they were still shows as a difference.
    const auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            files[entry.path().filename()] = {testing::ReadBytes(entry.path()),
                                              fs::last_write_time(entry.path())};
        }
        return files;
    };
    const auto before = snapshot();
    // A log with a fault, a file that is no log under the default destination name, and a source
    // that does not exist: each fails, and none may change the directory.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--check", "log.dat"},
             {"--check", "Diraz00.dat"},
             {"--check", "missing.dat"},
         }) {
        EXPECT_EQ(Run(arguments).exit_code, 1) << arguments[1];
        EXPECT_EQ(snapshot(), before) << arguments[1];
    }
}

TEST_F(CheckTest, UnreadableSourceIsAnErrorAsWhenConverting) {
    const RunResult result = Run({"--check", "missing.dat"});
    EXPECT_EQ(result.exit_code, 1);
    // A source that cannot be read yields no report on standard output, only the converter's
    // one-line file error.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rozuduzod-cli: missing.dat: ﾌｧｲﾙが見つかりません.\n");
}

// A destination, --list beside --check, or no source at all is a command-line error with exit code
// 2 and the usage text.
TEST_F(CheckTest, TakesOnlyASourceLog) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--check", "log.dat", "out.dat"},
             {"--check", "--list", "log.dat"},
             {"--check"},
         }) {
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_NE(result.err.find("usage: rozuduzod-cli"), std::string::npos);
    }
}

// --check reports exactly what converting meets: a fault where converting fails (among them the
// error converting stops with), none where it saves. The gas list in the directory has a comma in
// name 2.
struct AgreementCase {
    const char* name;
    std::string log;
    std::vector<std::string> options;
    int exit_code;  // of both
};

// Prints only the case name, so a failing case shows its name instead of its log bytes.
void PrintTo(const AgreementCase& test_case, std::ostream* out) { *out << test_case.name; }

class CheckAgreementTest : public CheckTest, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(CheckAgreementTest, FaultsExactlyWhereConvertingFails) {
    testing::WriteBytes(dir_ / "log.dat", GetParam().log);
    // The gas list is read from the current directory when no -g is given; its second entry "A,B"
    // is what CommaInGasNameOfARecord selects by setting position 6 to 2.
    testing::WriteBytes(dir_ / "gas.dat", Sjis("中央通り\r\nA,B\r\n"));
    // Both runs get the same options: converting adds the source and out.dat after them, checking
    // puts --check first and the source last, so {"-w", "a,b"} gives "-w a,b log.dat out.dat" and
    // "--check -w a,b log.dat".
    std::vector<std::string> converting = GetParam().options;
    converting.insert(converting.end(), {"log.dat", "out.dat"});
    std::vector<std::string> checking = GetParam().options;
    checking.insert(checking.begin(), "--check");
    checking.emplace_back("log.dat");
    const RunResult converted = Run(converting);
    const RunResult checked = Run(checking);
    EXPECT_EQ(converted.exit_code, GetParam().exit_code) << converted.err;
    EXPECT_EQ(checked.exit_code, GetParam().exit_code) << checked.out << checked.err;
    // The check reports its faults on standard output, so standard error stays empty whatever the
    // log holds.
    EXPECT_EQ(checked.err, "");
    const std::string prefix = "rozuduzod-cli: ";
    // Only a failed conversion that printed its prefixed one-line message has an error the check
    // must repeat.
    if (converted.exit_code != 0 && converted.err.starts_with(prefix)) {
        // "log.dat:LINE: message" where the error belongs to a line, "log.dat: message" for the
        // weather, which converting tells without a place.
        const std::string error = converted.err.substr(prefix.size());
        EXPECT_NE(checked.out.find(error.starts_with("log.dat") ? error : "log.dat: " + error),
                  std::string::npos)
            << checked.out << "\nconverting: " << converted.err;
    }
}

// Repeating LogOf({{}}) count times gives count identical valid records.
std::string ManyRecords(int count) {
    std::string log;
    for (int record = 0; record < count; ++record) {
        log += LogOf({{}});
    }
    return log;
}

// Weather is tested only when a record would carry it: a comma or line end passes a log with no
// record, or with only the end-of-data byte and a line after it, while a character Shift-JIS
// cannot hold fails even there. A last record may lose its ninth line (the substr drops "0\r\n",
// three bytes) but not its eighth, and 1000 records pass where 1001 fail.
const std::vector<AgreementCase> kAgreementCases = {
    {"NoRecordsWithCommaInWeather", "", {"-w", "a,b"}, 0},
    {"OnlyEndOfDataWithLineEndInWeather",
     "\x1a"
     "1998\r\n",
     {"-w", "a\nb"},
     0},
    {"NoRecordsWithWeatherShiftJisCannotHold", "", {"-w", "\xF0\x9F\x98\x80"}, 1},
    {"RecordWithCommaInWeather", LogOf({{}}), {"-w", "a,b"}, 1},
    {"CleanLog", LogOf({{}, {}}), {}, 0},
    {"NotesWithoutFault",
     LogOf({{{6, "11"}}, {{2, "2"}, {3, "30"}}, {{7, "0"}}}),
     {"-w", "曇り"},
     0},
    {"LastRecordWithoutNinthLine", LogOf({{}}).substr(0, LogOf({{}}).size() - 3), {}, 0},
    {"LastRecordCutShort", Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n"), {}, 1},
    {"ZeroVolumeWithoutNinthLine",
     Sjis("1998\r\n5\r\n17\r\n350.5\r\n0\r\n1\r\n1\r\n3000\r\n"),
     {},
     1},
    {"CommaInGasNameOfARecord", LogOf({{}, {{6, "2"}}}), {}, 1},
    {"FaultInLastRecordOnly", LogOf({{}, {}, {{8, "x"}}}), {}, 1},
    {"AThousandRecords", ManyRecords(1000), {}, 0},
    {"AThousandAndOneRecords", ManyRecords(1001), {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Logs, CheckAgreementTest, ::testing::ValuesIn(kAgreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rozuduzod
