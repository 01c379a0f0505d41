#include "core/log/log_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

using Lines = std::vector<std::string>;

// A fill-up of nine lines that opens and saves without a word.
const Lines kGoodRecord = {"1998", "5", "17", "350.5", "30", "1", "1", "3000", "0"};

// Positions are record lines counted from 1, as in the record comments below.
Lines RecordWith(const std::vector<std::pair<int, std::string>>& changes) {
    Lines lines = kGoodRecord;
    for (const auto& [position, text] : changes) {
        lines[static_cast<size_t>(position - 1)] = text;
    }
    return lines;
}

// Every line, the last one included, ends in CR LF.
std::string LogOf(const std::vector<Lines>& records) {
    std::string bytes;
    for (const Lines& record : records) {
        for (const std::string& line : record) {
            bytes += line + "\r\n";
        }
    }
    return bytes;
}

// A finding as "LINE: message" ("-: message" without a line), decoded for reading.
std::string Shown(const Finding& finding) {
    // A finding with no source_line shows "-", as the weather findings do.
    const std::string where =
        finding.source_line ? std::to_string(*finding.source_line) : std::string("-");
    return where + (finding.kind == Finding::Kind::kNote ? " note: " : ": ") +
           ShiftJisToUtf8(finding.message);
}

struct CheckResult {
    std::vector<std::string> findings;
    CheckCounts counts;
};

// gas_names[1] holds a comma, so a record with gas index 2 names a station that the save refuses.
// All other names are empty.
CheckResult Check(const std::string& bytes, std::string_view weather = "晴れ") {
    std::array<std::string, kGasNameCount> gas_names;
    gas_names[0] = Sjis("中央通り");
    gas_names[1] = Sjis("中央,通り");
    CheckResult result;
    result.counts =
        CheckSourceLog(bytes, gas_names, weather, LocaleValues(),
                       [&](const Finding& finding) { result.findings.push_back(Shown(finding)); });
    return result;
}

TEST(CheckSourceLog, CleanLogHasNoFinding) {
    const CheckResult result = Check(LogOf({kGoodRecord, kGoodRecord, kGoodRecord}));
    EXPECT_EQ(result.findings, std::vector<std::string>{});
    EXPECT_EQ(result.counts.records, 3);
    EXPECT_EQ(result.counts.faults, 0);
    EXPECT_EQ(result.counts.notes, 0);
}

TEST(CheckSourceLog, ReportsEveryFaultAndNoteWithItsLineInOrder) {
    const CheckResult result = Check(LogOf({
        RecordWith({{4, "350,5"}}),               // record 1: an opening fault, line 4
        RecordWith({{7, "4"}, {8, "3,000"}}),     // record 2: a note, then a saving fault
        kGoodRecord,                              // record 3
        RecordWith({{5, "0.004"}}),               // record 4: the economy's division
        RecordWith({{2, "13"}}),                  // record 5: an impossible date
        RecordWith({{1, "1998 "}}),               // record 6: a date word the save refuses
        RecordWith({{6, "2"}}),                   // record 7: a gas name with a comma
        RecordWith({{5, "0.006"}, {8, "1e30"}}),  // record 8: a unit price beyond 32 bits
        RecordWith({{6, "0"}, {5, "x"}}),         // record 9: the fault comes first
    }));
    EXPECT_EQ(result.findings,
              (std::vector<std::string>{
                  "4: '350,5' は浮動小数点数ではありません.",
                  "16 note: 注意: 油種の番号 '4' は一覧にありません。空の名前で保存されます.",
                  "17: '3,000' は浮動小数点数ではありません.",
                  "32: 0 による浮動小数点数除算.",
                  "38 note: 注意: '1998/13/17' は暦にない日付です。曜日は「？」で保存されます.",
                  "46: '1998 ' は整数ではありません.",
                  "60: '中央,通り' にはｶﾝﾏや改行を含められません.",
                  "71: 不正な浮動小数点数演算命令.",
                  "77: 'x' は浮動小数点数ではありません.",
              }));
    // Faults come from records 1, 2, 4, 6, 7, 8 and 9 and notes from records 2 and 5; the clean
    // record 3 still counts.
    EXPECT_EQ(result.counts.records, 9);
    EXPECT_EQ(result.counts.faults, 7);
    EXPECT_EQ(result.counts.notes, 2);
}

// Opening stops at record 3; the save's faults of records 1 and 2 are found all the same.
TEST(CheckSourceLog, FindsSaveFaultsBeforeAnOpeningFault) {
    // The lines are 3, then 9 + 8 = 17, then 18 + 6 = 24.
    const CheckResult result =
        Check(LogOf({RecordWith({{3, ""}}), RecordWith({{8, "x"}}), RecordWith({{6, "three"}})}));
    EXPECT_EQ(result.findings, (std::vector<std::string>{
                                   "3: '' は整数ではありません.",
                                   "17: 'x' は浮動小数点数ではありません.",
                                   "24: 'three' は整数ではありません.",
                               }));
}

struct CutShortCase {
    const char* name;
    int lines_kept;  // of the last record
    std::vector<std::string> findings;
};

void PrintTo(const CutShortCase& test_case, std::ostream* out) { *out << test_case.name; }

class CutShortRecordTest : public ::testing::TestWithParam<CutShortCase> {};

// The save meets the first value it lacks, at the line it would have had.
TEST_P(CutShortRecordTest, IsTheFaultTheSaveWouldMeet) {
    // Only the first lines_kept lines of the second record remain, and it still counts as a
    // record.
    Lines last = kGoodRecord;
    last.resize(static_cast<size_t>(GetParam().lines_kept));
    const CheckResult result = Check(LogOf({kGoodRecord, last}));
    EXPECT_EQ(result.findings, GetParam().findings);
    EXPECT_EQ(result.counts.records, 2);
}

const std::vector<CutShortCase> kCutShortCases = {
    {"OnlyTheYear", 1, {"11: '' は整数ではありません."}},
    {"UpToTheDay", 3, {"17: '' は浮動小数点数ではありません."}},
    {"UpToTheFuelKind", 7, {"17: '' は浮動小数点数ではありません."}},
    {"AllButTheNinthLine", 8, {"18 note: 注意: 9 行目がありません。燃費は空欄で保存されます."}},
};

INSTANTIATE_TEST_SUITE_P(Lengths, CutShortRecordTest, ::testing::ValuesIn(kCutShortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The weather is checked once for the whole log: two records give one fault, and it carries no
// line. The second text ends in bytes of a character that Shift-JIS cannot hold.
TEST(CheckSourceLog, WeatherFaultIsToldOnceWithoutALine) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"晴れ,曇り", "-: '晴れ,曇り' にはｶﾝﾏや改行を含められません."},
        {"晴れ\xF0\x9F\x98\x80", "-: 天気に Shift-JIS で表せない文字があります."},
    };
    for (const auto& [weather, finding] : cases) {
        const CheckResult result = Check(LogOf({kGoodRecord, kGoodRecord}), weather);
        EXPECT_EQ(result.findings, std::vector<std::string>{finding});
        EXPECT_EQ(result.counts.faults, 1);
    }
}

TEST(CheckSourceLog, RecordLimitIsToldOnceAndLaterRecordsAreChecked) {
    std::vector<Lines> records(1002, kGoodRecord);
    records[1001] = RecordWith({{4, "x"}});
    const CheckResult result = Check(LogOf(records));
    EXPECT_EQ(result.findings, (std::vector<std::string>{
                                   "9001: ﾚｺｰﾄﾞ数が 1000 件を超えています.",
                                   "9013: 'x' は浮動小数点数ではありません.",
                               }));
    EXPECT_EQ(result.counts.records, 1002);
}

// The counts are given in the order records, faults, notes.
TEST(CheckSummaryText, CountsRecordsFaultsAndNotes) {
    EXPECT_EQ(ShiftJisToUtf8(CheckSummaryText({12, 2, 1})),
              "ﾚｺｰﾄﾞ 12 件を読みました。ｴﾗｰ 2 件、注意 1 件.");
}

}  // namespace
}  // namespace rozuduzod
