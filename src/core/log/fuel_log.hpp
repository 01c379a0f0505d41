#pragma once
// The fuel log held in memory between opening a source log and saving the converted log.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rozuduzod {

enum LogColumn : int {
    kYear = 1,
    kMonth,
    kDay,
    kDistance,
    kFuelVolume,
    kGasName,
    kFuelKind,
    kAmount,
    kEconomy,
};

// A fill-up record is nine lines of the source log, one row of the table: line p of the record
// holds the value of column p.
inline constexpr int kLinesPerRecord = 9;

// The source log's line (from 1) that holds line `position` of record `record`.
constexpr int SourceLogLine(int record, int position) {
    return kLinesPerRecord * (record - 1) + position;
}

// Texts by column 1..9 and row 1..1000.
class TextTable {
  public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 1000;

    std::string& At(int column, int row) { return cells_[IndexOf(column, row)]; }
    const std::string& At(int column, int row) const { return cells_[IndexOf(column, row)]; }

  private:
    static size_t IndexOf(int column, int row) {
        if (column < 1 || column > kColumns || row < 1 || row > kRows) {
            RefuseCell(column, row);
        }
        return static_cast<size_t>(row - 1) * kColumns + static_cast<size_t>(column - 1);
    }
    [[noreturn]] static void RefuseCell(int column, int row);

    std::vector<std::string> cells_ = std::vector<std::string>(size_t{kColumns} * kRows);
};

inline constexpr int kGasNameCount = 10;
inline constexpr int kFuelKindCount = 3;

struct FuelLogState {
    TextTable LogTable;
    // Records the last open started.
    int32_t LogCount = 0;
    // GasNames[k - 1] is gas name k, in Shift-JIS.
    std::array<std::string, kGasNameCount> GasNames;
};

// FuelKindNames()[k - 1] is fuel kind k in Shift-JIS: "レギュラー", "ハイオク", "軽油".
const std::array<std::string, kFuelKindCount>& FuelKindNames();

// The gas name list's default file, looked up in the current directory.
inline constexpr const char* kGasListFileName = "gas.dat";

// Reads the first ten lines of a gas name list into `names`, unchanged. On an error the names
// stay as they were and EInOutError is raised.
void ReadGasNames(const std::string& path, std::array<std::string, kGasNameCount>& names);

// As ReadGasNames, from a gas name list's bytes already at hand (the browser page's chosen list).
void ReadGasNamesBytes(std::string_view bytes, std::array<std::string, kGasNameCount>& names);

// Reads the default gas name list, "gas.dat" in the current directory, when it is a regular file
// (a folder of that name counts as no list); true when there was one to read. Without a list the
// names stay as they are. Errors as ReadGasNames.
bool ReadDefaultGasNames(std::array<std::string, kGasNameCount>& names);

}  // namespace rozuduzod
