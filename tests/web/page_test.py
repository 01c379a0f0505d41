"""The browser page in a headless Chromium, as a user drives it: start-up, opening a log with a
gas name list chosen, saving, the error box, and the browser's language.

Run: /usr/bin/python3 tests/web/page_test.py --page build-web/rozuduzod.html \
         --desktop-converter build/src/cli/rozuduzod-cli [unittest options]
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
SETTINGS = argparse.Namespace(page=None, desktop_converter=None)

TITLE = "「ぽてりん」ﾃﾞｰﾀｺﾝﾊﾞｰﾄ  Ver 1.0"
HEADER = ["No", "年", "月", "日", "距離", "給油量", "ガソリン", "スタンド", "金額", "燃費"]

# Debian's Chromium on a closed network: nothing it starts may reach out on its own.
CHROMIUM_SWITCHES = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=460,400"]


class Browser:
    """A headless Chromium with its own profile, in one language, showing the page."""

    def __init__(self, language):
        self.profile = tempfile.mkdtemp(prefix="rozuduzod-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="rozuduzod-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for switch in CHROMIUM_SWITCHES + ["--user-data-dir=" + self.profile,
                                           "--lang=" + language]:
            options.add_argument(switch)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                                           options=options)
        except Exception:
            self.remove_folders()
            raise
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def close(self):
        self.driver.quit()
        self.remove_folders()

    def remove_folders(self):
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def start_page(self):
        self.driver.get(pathlib.Path(SETTINGS.page).resolve().as_uri())
        self.wait_for("return document.querySelector('#DirazStringGrid th') !== null"
                      " && document.querySelector('#DirazStringGrid th').textContent === 'No'")

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_for(self, condition, *arguments):
        WebDriverWait(self.driver, 10).until(lambda driver: driver.execute_script(
            condition, *arguments))

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def choose(self, input_id, path):
        """Chooses a file in one of the page's file inputs, and waits until the page's handler
        is over (the page's own change listener, which marks the grid busy, runs first)."""
        self.run("window.changes = 0; arguments[0].addEventListener('change',"
                 " () => window.changes++)", self.element(input_id))
        self.element(input_id).send_keys(str(path))
        self.wait_for("return window.changes > 0"
                      " && !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')")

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
        self.run("""
            window.saved = null;
            window.showSaveFilePicker = async (options) => ({
              name: options.suggestedName,
              createWritable: async () => {
                const parts = [];
                return {write: async (bytes) => parts.push(bytes), abort: async () => {},
                        close: async () => { window.saved = Array.from(parts[0]); }};
              }});""")
        self.element("SaveButton").click()
        self.wait_for("return window.saved !== null || document.getElementById('ErrorBox').open")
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
        cls.browser = Browser(cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.browser.start_page()
        self.browser.run("localStorage.clear()")
        self.browser.start_page()
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="rozuduzod-page-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def write(self, name, data):
        path = self.scratch / name
        path.write_bytes(data)
        return path

    def open_sample(self):
        self.browser.choose("GasDialog", EXAMPLES / "gas.dat")
        self.browser.choose("OpenDialog", EXAMPLES / "Ruviz.dat")


class StartUpTest(PageTest):
    def test_texts_of_the_window(self):
        browser = self.browser
        self.assertEqual(browser.run("return document.querySelector('title').textContent"), TITLE)
        self.assertEqual(browser.element("ErrorCaption").get_attribute("textContent"), TITLE)
        for element_id, text, hint in [
                ("OpenButton", "開く(O)", "「ぽてりん」のﾃﾞｰﾀﾌｧｲﾙ(Ruviz.dat)ﾌｧｲﾙを開きます。"),
                ("SaveButton", "保存(S)", "表示されている変換後ﾃﾞｰﾀを保存(Diraz0?.dat)します。"),
                ("TenkiLabel", "天気", None)]:
            self.assertEqual(browser.element(element_id).text, text)
            self.assertEqual(browser.element(element_id).get_attribute("title") or None, hint)
        self.assertEqual(browser.element("TenkiEdit").get_attribute("value"), "晴れ")
        self.assertEqual(browser.element("TenkiEdit").get_attribute("title"),
                         "保存ﾃﾞｰﾀの「天気」を設定してください。")
        self.assertEqual(browser.element("OpenDialog").get_attribute("type"), "file")
        self.assertEqual(browser.element("GasDialog").get_attribute("type"), "file")

    def test_grid_has_its_header_and_99_empty_rows(self):
        rows = self.browser.shown_rows()
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(rows[1:], [[""] * 10] * 99)
        self.assertEqual(self.browser.run(
            "return [...document.querySelectorAll('#DirazStringGrid thead th')]"
            ".map(cell => cell.getBoundingClientRect().width)"),
            [25, 35, 20, 20, 45, 45, 50, 80, 50, 45])

    def test_asks_for_nothing_beyond_the_page_itself(self):
        self.browser.driver.get_log("performance")
        self.browser.start_page()
        self.open_sample()
        self.browser.save_with_picker()
        requested = set()
        for entry in self.browser.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requested.add(message["params"]["request"]["url"].split(":")[0])
        self.assertEqual(requested - {"data", "blob"}, {"file"})
        self.assertEqual(self.browser.run(
            "return performance.getEntriesByType('resource').map(entry => entry.name)"), [])


class OpenTest(PageTest):
    def test_sample_with_gas_list_shows_the_desktop_grid(self):
        self.open_sample()
        self.assertEqual(self.browser.shown_rows(),
                         desktop_listing("-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))

    def test_shorter_log_hides_the_rows_of_the_earlier_one_and_keeps_their_texts(self):
        self.open_sample()
        record = "1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n".encode()
        self.browser.choose("OpenDialog", self.write("one.dat", record))
        rows = self.browser.all_rows()
        self.assertEqual(self.browser.shown_rows(), rows[:2])
        self.assertEqual(rows[1], ["1", "1998", "5", "17", " 350.5", " 30.00", "中央通り",
                                   "レギュラー", "3000", "11.68"])
        self.assertEqual(rows[12][:3], ["12", "1998", "5"])

    def test_gas_list_is_kept_for_the_next_start(self):
        self.browser.choose("GasDialog", EXAMPLES / "gas.dat")
        self.browser.start_page()
        self.browser.choose("OpenDialog", EXAMPLES / "Ruviz.dat")
        self.assertEqual(self.browser.shown_rows()[1][6], "中央通り")

    def test_bad_log_shows_its_message_and_keeps_what_was_read(self):
        log = "1997\r\n3\r\n31\r\n412\r\n25\r\n1\r\n2\r\n2575\r\n0\r\n1998\r\n5\r\n17\r\n35,2\r\n"
        self.browser.choose("OpenDialog", self.write("bad.dat", log.encode()))
        self.assertEqual(self.browser.error_box(),
                         [TITLE, "'35,2' は浮動小数点数ではありません."])
        self.browser.element("ErrorOk").click()
        self.assertIsNone(self.browser.error_box())
        self.assertEqual(self.browser.shown_rows()[1:],
                         [["1", "1997", "3", "31", " 412.0", " 25.00", "", "ハイオク", "2575",
                           "16.48"],
                          ["2", "1998", "5", "17", "", "", "", "", "", ""]])


class SaveTest(PageTest):
    def test_save_picker_gets_the_converted_log(self):
        self.open_sample()
        self.assertEqual(self.browser.save_with_picker(),
                         (EXAMPLES / "Diraz00.expected.dat").read_bytes())

    def test_without_a_save_picker_the_converted_log_is_downloaded(self):
        self.open_sample()
        self.browser.run("delete window.showSaveFilePicker;"
                         " delete Window.prototype.showSaveFilePicker")
        self.browser.element("SaveButton").click()
        saved = pathlib.Path(self.browser.downloads) / "Diraz00.dat"
        WebDriverWait(self.browser.driver, 10).until(lambda driver: saved.exists())
        self.assertEqual(saved.read_bytes(), (EXAMPLES / "Diraz00.expected.dat").read_bytes())

    def test_weather_without_shift_jis_form_is_told_in_the_box(self):
        self.open_sample()
        self.browser.element("TenkiEdit").clear()
        self.browser.element("TenkiEdit").send_keys("晴れ😀")
        self.browser.save_with_picker()
        self.assertEqual(self.browser.error_box(),
                         [TITLE, "天気に Shift-JIS で表せない文字があります."])

    def test_alt_s_saves_once(self):
        self.browser.run("window.pickers = 0; window.showSaveFilePicker = async () => {"
                         " window.pickers++; throw new DOMException('', 'AbortError'); }")
        ActionChains(self.browser.driver).key_down(Keys.ALT).send_keys("s").key_up(
            Keys.ALT).perform()
        self.browser.wait_for("return window.pickers > 0")
        time.sleep(0.2)
        self.assertEqual(self.browser.run("return window.pickers"), 1)


class JapaneseBrowserTest(PageTest):
    language = "ja"

    def test_days_are_the_japanese_names(self):
        self.open_sample()
        expected = (EXAMPLES / "Diraz00.expected.dat").read_bytes().decode("cp932")
        for english, japanese in zip(["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"],
                                     "日月火水木金土"):
            expected = expected.replace("," + english + ",", "," + japanese + ",")
        self.assertEqual(self.browser.save_with_picker().decode("cp932"), expected)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--desktop-converter", required=True)
    known, rest = parser.parse_known_args()
    SETTINGS.page = known.page
    SETTINGS.desktop_converter = known.desktop_converter
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
