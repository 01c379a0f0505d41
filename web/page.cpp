// The browser page's side of the core: the window's handlers once the page has the bytes of a
// chosen file, and the grid that shows the records as the reader reads them. The page's script
// (page.js) calls these; each that can fail returns 0, or 1 with the message the error box shows
// kept for PageMessage.

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/locale_values.hpp"
#include "core/log/cell_sink.hpp"
#include "core/log/fuel_log.hpp"
#include "core/log/grid_header.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod::page {
namespace {

// clang-format off
EM_JS(void, ShowCells, (const int32_t* cells, size_t count, const char* texts, size_t size,
                        int row_count), {
    Module.pageGrid.showCells(HEAP32.subarray(cells >> 2, (cells >> 2) + 3 * count),
                              Module.pageText(texts, size), row_count);
});
// clang-format on

// The page's table, told what the reader stores in one go once it has ended: the page shows
// nothing while a handler runs anyway, and one crossing to the page's script costs far less
// than thousands.
class PageGrid final : public CellSink {
  public:
    void SetCell(int column, int row, const std::string& text) override {
        const std::string utf8 = ShiftJisToUtf8(text);
        texts_ += utf8;
        cells_.insert(cells_.end(), {column, row, CharactersOf(utf8)});
    }
    void SetRowCount(int row_count) override { row_count_ = row_count; }

    // Shows the cells set since the last time, each as (column, row, length of its text in the
    // script's characters), their texts one after the other, and the row count.
    void Show() {
        ShowCells(cells_.data(), cells_.size() / 3, texts_.data(), texts_.size(), row_count_);
        cells_.clear();
        texts_.clear();
    }

  private:
    // Code page 932's characters all lie in Unicode's first plane: one character of the
    // script's strings each, and one UTF-8 lead byte.
    static int32_t CharactersOf(std::string_view text) {
        int32_t characters = 0;
        for (const char byte : text) {
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
        }
        return characters;
    }

    std::vector<int32_t> cells_;
    std::string texts_;
    int row_count_ = 0;
};

struct Page {
    LocaleValues locale = LocaleValues::FromUserLocale();
    FuelLogState log;
    PageGrid grid;
    std::string converted_log;
};

std::unique_ptr<Page> g_page;
// The message of the last error, in UTF-8, also of one that kept the page from starting.
std::string g_message;

void KeepMessageOf(const std::exception_ptr& error) {
    g_message = ShiftJisToUtf8(UserMessage(error));
}

// Runs a handler's work as the window's error display would: an error ends it where it occurs,
// nothing is rolled back, and its message is kept for the box.
template <typename Action>
int Handle(Action&& action) {
    try {
        action();
        return 0;
    } catch (...) {
        KeepMessageOf(std::current_exception());
        return 1;
    }
}

}  // namespace
}  // namespace rozuduzod::page

using rozuduzod::page::g_page;
using rozuduzod::page::Handle;

extern "C" {

// What creating the window does: the locale's values, read once, and the grid's header row.
EMSCRIPTEN_KEEPALIVE int PageStart() {
    return Handle([] {
        g_page = std::make_unique<rozuduzod::page::Page>();
        rozuduzod::WriteGridHeaderRow(g_page->grid);
        g_page->grid.SetRowCount(rozuduzod::kGridRowsAtStart);
        g_page->grid.Show();
    });
}

// The gas name list chosen, read by the rules of gas.dat; its names serve from the next open on.
EMSCRIPTEN_KEEPALIVE int PageReadGasList(const char* bytes, size_t size) {
    return Handle([&] { rozuduzod::ReadGasNamesBytes({bytes, size}, g_page->log.GasNames); });
}

// The user has confirmed a source log to open: the last open's records are no longer counted,
// even if this one cannot be read.
EMSCRIPTEN_KEEPALIVE void PageConfirmOpen() { g_page->log.LogCount = 0; }

// What was read before an error stays shown.
EMSCRIPTEN_KEEPALIVE int PageOpen(const char* bytes, size_t size) {
    const int result = Handle([&] {
        rozuduzod::ReadSourceLogBytes({bytes, size}, g_page->log, g_page->grid, g_page->locale);
    });
    return Handle([] { g_page->grid.Show(); }) | result;
}

// The converted log of the records read, with the weather typed (UTF-8), for PageConvertedLog.
EMSCRIPTEN_KEEPALIVE int PageConvert(const char* weather, size_t size) {
    return Handle([&] {
        g_page->converted_log.clear();
        g_page->converted_log = rozuduzod::ConvertedLogText(
            g_page->log, rozuduzod::WeatherText({weather, size}), g_page->locale);
    });
}

EMSCRIPTEN_KEEPALIVE const char* PageConvertedLog() { return g_page->converted_log.data(); }
EMSCRIPTEN_KEEPALIVE size_t PageConvertedLogSize() { return g_page->converted_log.size(); }

EMSCRIPTEN_KEEPALIVE const char* PageMessage() { return rozuduzod::page::g_message.data(); }
EMSCRIPTEN_KEEPALIVE size_t PageMessageSize() { return rozuduzod::page::g_message.size(); }

// The messages of what fails in the page's own script: a file the browser could not read or
// write (a file error code), memory it could not give, and anything else.
EMSCRIPTEN_KEEPALIVE void PageKeepFileErrorMessage(int code) {
    rozuduzod::page::KeepMessageOf(std::make_exception_ptr(rozuduzod::EInOutError(code)));
}
EMSCRIPTEN_KEEPALIVE void PageKeepOutOfMemoryMessage() {
    rozuduzod::page::KeepMessageOf(std::make_exception_ptr(std::bad_alloc()));
}
EMSCRIPTEN_KEEPALIVE void PageKeepUnexpectedErrorMessage() {
    rozuduzod::page::KeepMessageOf(std::make_exception_ptr(0));
}

}  // extern "C"
