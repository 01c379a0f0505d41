#pragma once
// The form's facts: what the window (src/app) and the browser page (web/) show alike, held once.
// The window builds its widgets from them; the page's shell and script are generated from them
// when the page is built (web/page_facts.cpp). Plain C++, for the window's compiler and for
// emscripten. Screen texts are UTF-8, as the window's sources hold them; sizes are in pixels at
// 96 pixels per inch, the window's layout.

#include <array>
#include <string_view>

#include "core/errors/file_errors.hpp"
#include "core/log/fuel_log.hpp"
#include "core/log/grid_header.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"

namespace rozuduzod::form {

struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

// A control of the top panel: its name (the window's object name, the page's element id), its
// text (a button's or a label's caption, an edit's contents; "&" marks the access key, "&&" is
// an "&"), its hint and its place in the panel.
struct Control {
    std::string_view name;
    std::string_view text;
    std::string_view hint;
    Bounds bounds;
};

// The form's title once it has been created; the window shows the short one until then.
inline constexpr std::string_view kTitle = "「ぽてりん」ﾃﾞｰﾀｺﾝﾊﾞｰﾄ  Ver 1.0";
inline constexpr std::string_view kTitleBeforeCreate = "「ぽてりん」ﾃﾞｰﾀｺﾝﾊﾞｰﾄ";

// The typeface the window was designed with, under its Japanese and its English name; then Mona,
// a proportional Gothic face with the same character widths, so that texts fill the grid's cells
// as designed (four digits of a record number in the narrowest column); then IPA's proportional
// Gothic face. The first that is installed is the form's, at this height.
inline constexpr std::array<std::string_view, 4> kFontFaces = {"ＭＳ Ｐゴシック", "MS PGothic",
                                                               "Mona", "IPAPGothic"};
inline constexpr int kFontPixelHeight = 12;

inline constexpr int kClientWidth = 445;
inline constexpr int kClientHeight = 360;
inline constexpr int kPanelHeight = 41;

inline constexpr Control kOpenButton = {
    .name = "OpenButton",
    .text = "開く(&O)",
    .hint = "「ぽてりん」のﾃﾞｰﾀﾌｧｲﾙ(Ruviz.dat)ﾌｧｲﾙを開きます。",
    .bounds = {16, 8, 75, 25},
};
inline constexpr Control kSaveButton = {
    .name = "SaveButton",
    .text = "保存(&S)",
    .hint = "表示されている変換後ﾃﾞｰﾀを保存(Diraz0?.dat)します。",
    .bounds = {104, 8, 75, 25},
};
inline constexpr Control kTenkiLabel = {
    .name = "TenkiLabel",
    .text = "天気",
    .hint = "",
    .bounds = {200, 14, 24, 12},
};
inline constexpr Control kTenkiEdit = {
    .name = "TenkiEdit",
    .text = "晴れ",
    .hint = "保存ﾃﾞｰﾀの「天気」を設定してください。",
    .bounds = {232, 10, 41, 20},
};
inline constexpr std::array kPanelControls = {kOpenButton, kSaveButton, kTenkiLabel, kTenkiEdit};

inline constexpr int kGridRowHeight = 14;
inline constexpr std::array<int, kGridColumnCount> kGridColumnWidths = {25, 35, 20, 20, 45,
                                                                        45, 50, 80, 50, 45};

// How long a hint stays shown, in milliseconds.
inline constexpr int kHintHidePause = 10000;

// The names the open and save dialogs offer, and the gas name list's.
inline constexpr std::string_view kOpenFileName = kSourceLogFileName;
inline constexpr std::string_view kSaveFileName = kConvertedLogFileName;
inline constexpr std::string_view kGasListName = kGasListFileName;

// What the browser's file errors (DOMException names) are in the window's file error codes,
// whose messages the core holds.
struct BrowserFileError {
    std::string_view name;
    int code;
};
inline constexpr std::array kBrowserFileErrors = {
    BrowserFileError{"NotFoundError", io_code::kFileNotFound},
    BrowserFileError{"NotAllowedError", io_code::kAccessDenied},
    BrowserFileError{"NotReadableError", io_code::kAccessDenied},
    BrowserFileError{"NoModificationAllowedError", io_code::kAccessDenied},
    BrowserFileError{"SecurityError", io_code::kAccessDenied},
    BrowserFileError{"QuotaExceededError", io_code::kDiskFull},
};

}  // namespace rozuduzod::form
