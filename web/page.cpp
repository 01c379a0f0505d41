// The browser page's side of the core: the window's handlers once the page has the bytes of a
// chosen file, and the grid that shows the records as the reader reads them. The page's script
// (page.js) calls these; each that can fail returns 0, or 1 with the message the error box shows
// kept for PageMessage.

#include <emscripten.h>

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "cell_sink.hpp"
#include "errors.hpp"
#include "fuel_log.hpp"
#include "grid_header.hpp"
#include "locale_values.hpp"
#include "log_reader.hpp"
#include "log_writer.hpp"
#include "shift_jis.hpp"

namespace rozuduzod::page {
namespace {

// clang-format off
EM_JS(void, ShowCell, (int column, int row, const char* text, size_t size), {
    Module.pageGrid.setCell(column, row, Module.pageText(text, size));
});

EM_JS(void, ShowRowCount, (int row_count), {
    Module.pageGrid.setRowCount(row_count);
});
// clang-format on

// The page's table: the texts go to it in UTF-8 as the reader stores them.
class PageGrid final : public CellSink {
  public:
    void SetCell(int column, int row, const std::string& text) override {
        const std::string utf8 = ShiftJisToUtf8(text);
        ShowCell(column, row, utf8.data(), utf8.size());
    }
    void SetRowCount(int row_count) override { ShowRowCount(row_count); }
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
        const auto& header = rozuduzod::GridHeaderTexts();
        for (int column = 0; column < rozuduzod::kGridColumnCount; ++column) {
            g_page->grid.SetCell(column, 0, header[static_cast<size_t>(column)]);
        }
    });
}

// The gas name list chosen, read by the rules of gas.dat; its names serve from the next open on.
EMSCRIPTEN_KEEPALIVE int PageReadGasList(const char* bytes, size_t size) {
    return Handle([&] { rozuduzod::ReadGasNamesBytes({bytes, size}, g_page->log.GasNames); });
}

// The user has confirmed a source log to open: the last open's records are no longer counted,
// even if this one cannot be read.
EMSCRIPTEN_KEEPALIVE void PageConfirmOpen() { g_page->log.LogCount = 0; }

EMSCRIPTEN_KEEPALIVE int PageOpen(const char* bytes, size_t size) {
    return Handle([&] {
        rozuduzod::ReadSourceLogBytes({bytes, size}, g_page->log, g_page->grid, g_page->locale);
    });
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
