#include "cli/listing.hpp"

#include "cli/terminal_text.hpp"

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
        AppendCell(cells[column]);
    }
    line_ += '\n';
    out_.Write(line_);
}

void ListingGrid::AppendCell(const std::string& cell) {
    if (IsPlainText(cell)) {
        line_ += cell;
        return;
    }
    // A hostile log could make every cell another text; the cache keeps a bounded number.
    constexpr size_t kMostShown = 256;
    auto shown = shown_.find(cell);
    if (shown == shown_.end()) {
        if (shown_.size() == kMostShown) {
            shown_.clear();
        }
        shown = shown_.emplace(cell, TerminalText(cell)).first;
    }
    line_ += shown->second;
}

}  // namespace rozuduzod::cli
