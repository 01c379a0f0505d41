#include "listing.hpp"

#include "terminal_text.hpp"

namespace rozuduzod::cli {

ListingGrid::ListingGrid(StandardOutput& out) : out_(out) { PrintRow(GridHeaderTexts()); }

void ListingGrid::SetCell(int column, int row, const std::string& text) {
    // The reader fills the rows one after the other, so a cell of the next row completes this one.
    if (row != row_) {
        Finish();
        row_ = row;
    }
    cells_[static_cast<size_t>(column)] = text;
}

void ListingGrid::Finish() {
    if (row_ > 0) {
        PrintRow(cells_);
        for (std::string& cell : cells_) {
            cell.clear();
        }
        row_ = 0;
    }
}

void ListingGrid::PrintRow(const std::array<std::string, kGridColumnCount>& cells) {
    line_.clear();
    for (size_t column = 0; column < cells.size(); ++column) {
        if (column > 0) {
            line_ += '\t';
        }
        AppendTerminalText(line_, cells[column]);
    }
    line_ += '\n';
    out_.Write(line_);
}

}  // namespace rozuduzod::cli
