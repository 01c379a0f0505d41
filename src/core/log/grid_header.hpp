#pragma once
// The grid that shows the fuel log, as the window and the browser page start it: its header row
// (the record number, then the nine columns) and its rows at start.

#include <array>
#include <cstddef>
#include <string>

#include "core/log/cell_sink.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod {

inline constexpr int kGridColumnCount = 10;

// The grid's rows when it is created, the header row included.
inline constexpr int kGridRowsAtStart = 100;

// Shift-JIS texts of row 0, columns 0 to 9. Made afresh on each call rather than kept in a
// static: a grid writes its header once, and the page's single-threaded module initialises
// statics without a guard.
inline std::array<std::string, kGridColumnCount> GridHeaderTexts() {
    return {Sjis("No"),     Sjis("年"),       Sjis("月"),       Sjis("日"),   Sjis("距離"),
            Sjis("給油量"), Sjis("ガソリン"), Sjis("スタンド"), Sjis("金額"), Sjis("燃費")};
}

inline void WriteGridHeaderRow(CellSink& grid) {
    const auto texts = GridHeaderTexts();
    for (int column = 0; column < kGridColumnCount; ++column) {
        grid.SetCell(column, 0, texts[static_cast<size_t>(column)]);
    }
}

}  // namespace rozuduzod
