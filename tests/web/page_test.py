"""The browser page in a headless browser engine (Chromium, Firefox ESR or WebKitGTK, through
tests/web/browsers.py), as a user drives it: start-up, opening a log with a gas name list chosen,
saving, the error box, and the browser's language.

Run: /usr/bin/python3 tests/web/page_test.py --engine firefox --page build-web/rozuduzod.html \
         --desktop-converter build/src/cli/rozuduzod-cli [unittest options]
"""

import argparse
import pathlib
import shutil
import subprocess
import tempfile
import time
import unittest

import browsers

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
SETTINGS = argparse.Namespace(engine=None, page=None, desktop_converter=None)

TITLE = "「ぽてりん」ﾃﾞｰﾀｺﾝﾊﾞｰﾄ  Ver 1.0"
HEADER = ["No", "年", "月", "日", "距離", "給油量", "ガソリン", "スタンド", "金額", "燃費"]


class Page:
    """The page in one browser: what the tests ask of it, in the page's own words."""

    def __init__(self, language):
        self.browser = browsers.start(SETTINGS.engine, language)

    def close(self):
        self.browser.close()

    def start(self):
        self.browser.start_page(SETTINGS.page)

    def run(self, script, *arguments):
        return self.browser.run(script, *arguments)

    def text(self, element_id):
        return self.run("return document.getElementById(arguments[0]).textContent", element_id)

    def attribute(self, element_id, name):
        return self.run("return document.getElementById(arguments[0]).getAttribute(arguments[1])",
                        element_id, name)

    def click(self, element_id):
        self.run("document.getElementById(arguments[0]).click()", element_id)

    def choose(self, input_id, path):
        """Chooses a file in one of the page's file inputs, and waits until the page's handler
        is over (the page's own change listener, which marks the grid busy, runs first)."""
        self.browser.choose_files(input_id, [path])
        self.browser.wait_for(
            "return !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')")

    def shown_rows(self):
        return self.run("return [...document.querySelectorAll('#DirazStringGrid tr')]"
                        ".filter(row => !row.hidden)"
                        ".map(row => [...row.cells].map(cell => cell.textContent))")

    def all_rows(self):
        return self.run("return [...document.querySelectorAll('#DirazStringGrid tr')]"
                        ".map(row => [...row.cells].map(cell => cell.textContent))")

    def error_box(self):
        """The error box's caption and message while it is open, else None."""
        return self.run("const box = document.getElementById('ErrorBox');"
                        "return box.open ? [box.querySelector('#ErrorCaption').textContent,"
                        " box.querySelector('#ErrorText').textContent] : null")

    def save_with_picker(self):
        """Saves through a stand-in for the browser's save picker; the bytes written."""
        # Without a folder picker the page takes the save picker as it is.
        self.run("""
            delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker;
            window.saved = null;
            window.showSaveFilePicker = async (options) => ({
              name: options.suggestedName,
              createWritable: async () => {
                const parts = [];
                return {write: async (bytes) => parts.push(bytes), abort: async () => {},
                        close: async () => { window.saved = Array.from(parts[0]); }};
              }});""")
        self.click("SaveButton")
        self.browser.wait_for(
            "return window.saved !== null || document.getElementById('ErrorBox').open")
        return bytes(self.run("return window.saved") or [])


def desktop_listing(*arguments):
    """The grid as the desktop converter lists it, row by row."""
    listing = subprocess.run([SETTINGS.desktop_converter, "--list", *map(str, arguments)],
                             check=True, capture_output=True, env={"LC_ALL": "C"}).stdout
    return [line.split("\t") for line in listing.decode("utf-8").splitlines()]


class PageTest(unittest.TestCase):
    language = "en-US"

    @classmethod
    def setUpClass(cls):
        cls.page = Page(cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.start()
        self.page.run("localStorage.clear()")
        self.page.start()
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="rozuduzod-page-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def write(self, name, data):
        path = self.scratch / name
        path.write_bytes(data)
        return path

    def open_sample(self):
        self.page.choose("GasDialog", EXAMPLES / "gas.dat")
        self.page.choose("OpenDialog", EXAMPLES / "Ruviz.dat")


class StartUpTest(PageTest):
    def test_texts_of_the_window(self):
        page = self.page
        self.assertEqual(page.run("return document.querySelector('title').textContent"), TITLE)
        self.assertEqual(page.text("ErrorCaption"), TITLE)
        for element_id, text, hint in [
                ("OpenButton", "開く(O)", "「ぽてりん」のﾃﾞｰﾀﾌｧｲﾙ(Ruviz.dat)ﾌｧｲﾙを開きます。"),
                ("SaveButton", "保存(S)", "表示されている変換後ﾃﾞｰﾀを保存(Diraz0?.dat)します。"),
                ("TenkiLabel", "天気", None)]:
            self.assertEqual(page.run("return document.getElementById(arguments[0]).innerText",
                                      element_id), text)
            self.assertEqual(page.attribute(element_id, "title"), hint)
        self.assertEqual(page.run("return document.getElementById('TenkiEdit').value"), "晴れ")
        self.assertEqual(page.attribute("TenkiEdit", "title"),
                         "保存ﾃﾞｰﾀの「天気」を設定してください。")
        self.assertEqual(page.attribute("OpenDialog", "type"), "file")
        self.assertEqual(page.attribute("GasDialog", "type"), "file")

    def test_grid_has_its_header_and_99_empty_rows(self):
        rows = self.page.shown_rows()
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(rows[1:], [[""] * 10] * 99)
        self.assertEqual(self.page.run(
            "return [...document.querySelectorAll('#DirazStringGrid thead th')]"
            ".map(cell => cell.getBoundingClientRect().width)"),
            [25, 35, 20, 20, 45, 45, 50, 80, 50, 45])

    def test_asks_for_nothing_beyond_the_page_itself(self):
        # What each engine shows: Chromium and Firefox every request their network layer sends
        # (DevTools' performance log, BiDi's network events); WebKit only the page's own
        # resource timing (fetches, images, scripts, styles the document loads).
        browser = self.page.browser
        browser.requests_seen()
        self.page.start()
        self.open_sample()
        self.page.save_with_picker()
        requested = browser.requests_seen()
        if requested is not None:
            self.assertTrue(requested)  # the page's own module, at least, is seen
            # The page is the one file it reads: anything else is made in the page itself.
            page = pathlib.Path(SETTINGS.page).resolve().as_uri()
            self.assertLessEqual({url if url.startswith("file:") else url.split(":")[0]
                                  for url in requested},
                                 {page, "data", "blob"}, [url[:80] for url in requested])
        self.assertEqual(self.page.run(
            "return performance.getEntriesByType('resource').map(entry => entry.name)"), [])


class OpenTest(PageTest):
    def test_sample_with_gas_list_shows_the_desktop_grid(self):
        self.open_sample()
        self.assertEqual(self.page.shown_rows(),
                         desktop_listing("-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))

    def test_shorter_log_hides_the_rows_of_the_earlier_one_and_keeps_their_texts(self):
        self.open_sample()
        record = "1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n".encode()
        self.page.choose("OpenDialog", self.write("one.dat", record))
        rows = self.page.all_rows()
        self.assertEqual(self.page.shown_rows(), rows[:2])
        self.assertEqual(rows[1], ["1", "1998", "5", "17", " 350.5", " 30.00", "中央通り",
                                   "レギュラー", "3000", "11.68"])
        self.assertEqual(rows[12][:3], ["12", "1998", "5"])

    def test_gas_list_is_kept_for_the_next_start(self):
        self.page.choose("GasDialog", EXAMPLES / "gas.dat")
        self.page.start()
        self.page.choose("OpenDialog", EXAMPLES / "Ruviz.dat")
        self.assertEqual(self.page.shown_rows()[1][6], "中央通り")

    def test_bad_log_shows_its_message_and_keeps_what_was_read(self):
        log = "1997\r\n3\r\n31\r\n412\r\n25\r\n1\r\n2\r\n2575\r\n0\r\n1998\r\n5\r\n17\r\n35,2\r\n"
        self.page.choose("OpenDialog", self.write("bad.dat", log.encode()))
        self.assertEqual(self.page.error_box(),
                         [TITLE, "'35,2' は浮動小数点数ではありません."])
        self.page.click("ErrorOk")
        self.assertIsNone(self.page.error_box())
        self.assertEqual(self.page.shown_rows()[1:],
                         [["1", "1997", "3", "31", " 412.0", " 25.00", "", "ハイオク", "2575",
                           "16.48"],
                          ["2", "1998", "5", "17", "", "", "", "", "", ""]])


class SaveTest(PageTest):
    def test_save_picker_gets_the_converted_log(self):
        self.open_sample()
        self.assertEqual(self.page.save_with_picker(),
                         (EXAMPLES / "Diraz00.expected.dat").read_bytes())

    def test_without_a_save_picker_the_converted_log_is_downloaded(self):
        self.open_sample()
        self.page.run("delete window.showSaveFilePicker;"
                      " delete Window.prototype.showSaveFilePicker;"
                      " delete window.showDirectoryPicker;"
                      " delete Window.prototype.showDirectoryPicker")
        self.page.click("SaveButton")
        self.assertEqual(self.page.browser.downloaded("Diraz00.dat"),
                         (EXAMPLES / "Diraz00.expected.dat").read_bytes())

    def test_weather_without_shift_jis_form_is_told_in_the_box(self):
        self.open_sample()
        self.page.browser.type_text("TenkiEdit", "晴れ😀", replace=True)
        self.assertEqual(self.page.run("return document.getElementById('TenkiEdit').value"),
                         "晴れ😀")
        self.page.save_with_picker()
        self.assertEqual(self.page.error_box(),
                         [TITLE, "天気に Shift-JIS で表せない文字があります."])

    def test_alt_s_saves_once(self):
        self.page.run("window.pickers = 0;"
                      " window.showSaveFilePicker = window.showDirectoryPicker = async () => {"
                      " window.pickers++; throw new DOMException('', 'AbortError'); }")
        self.page.browser.press_key("s", "KeyS", alt=True)
        self.page.browser.wait_for("return window.pickers > 0")
        time.sleep(0.2)
        self.assertEqual(self.page.run("return window.pickers"), 1)


class JapaneseBrowserTest(PageTest):
    language = "ja"

    def test_days_are_the_japanese_names(self):
        self.open_sample()
        expected = (EXAMPLES / "Diraz00.expected.dat").read_bytes().decode("cp932")
        for english, japanese in zip(["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"],
                                     "日月火水木金土"):
            expected = expected.replace("," + english + ",", "," + japanese + ",")
        self.assertEqual(self.page.save_with_picker().decode("cp932"), expected)


def main():
    browsers.run_test_groups(SETTINGS, "--desktop-converter")


if __name__ == "__main__":
    main()
