#pragma once
// The grid the window shows after opening a log, printed for the terminal row by row as the
// reader fills it: the header row, then one line per record, cells joined by TAB.

#include <array>
#include <string>
#include <unordered_map>

#include "cli/standard_output.hpp"
#include "core/log/cell_sink.hpp"
#include "core/log/grid_header.hpp"

namespace rozuduzod::cli {

class ListingGrid final : public CellSink {
  public:
    // Prints the header row.
    explicit ListingGrid(StandardOutput& out);

    void SetCell(int column, int row, const std::string& text) override;
    // The listing prints the rows the reader reached; how many the window would show does not
    // matter.
    void SetRowCount(int /*row_count*/) override {}

    // Prints the row in progress, also one an error ended.
    void Finish();

  private:
    void PrintRow(const std::array<std::string, kGridColumnCount>& cells);
    // Appends a cell's text as the terminal shows it.
    void AppendCell(const std::string& cell);

    StandardOutput& out_;
    int row_ = 0;  // the row in progress; 0 before the first
    std::array<std::string, kGridColumnCount> cells_;
    std::string line_;  // kept for the next row, so that a row does not allocate
    // The gas names and fuel kinds come back in row after row: each is decoded once.
    std::unordered_map<std::string, std::string> shown_;
};

}  // namespace rozuduzod::cli
