"""The page as a user meets it in each engine (through tests/web/browsers.py): the question
before replacing a file, the gas name list taken with the log, dropped files, a browser whose
language is no language tag, the page's own colours, the phone layout, the page without
JavaScript, and axe-core's accessibility rules.

Run: /usr/bin/python3 tests/web/page_use_test.py --engine webkit --page build-web/rozuduzod.html \
         --desktop-converter build/src/cli/rozuduzod-cli [unittest options]
"""

import browsers
import page_test
from page_test import EXAMPLES, Page, PageTest, desktop_listing


def sample_saved(days="Sun Mon Tue Wed Thu Fri Sat".split()):
    """The sample's converted log, its weekdays named DAYS (Sunday first)."""
    text = (EXAMPLES / "Diraz00.expected.dat").read_bytes().decode("cp932")
    for english, name in zip("Sun Mon Tue Wed Thu Fri Sat".split(), days):
        text = text.replace("," + english + ",", "," + name + ",")
    return text.encode("cp932")


# A folder picker's stand-in: a folder of files (name -> bytes as numbers) in window.folder,
# whose writes land when closed, as the browser's do.
FOLDER_PICKER = """
    window.folder = arguments[0];
    window.pickedFolders = 0;
    window.showDirectoryPicker = async () => {
      window.pickedFolders++;
      return {
        getFileHandle: async (name, options = {}) => {
          if (!(name in window.folder)) {
            if (!options.create) throw new DOMException("no " + name, "NotFoundError");
            window.folder[name] = [];
          }
          return {name, createWritable: async () => {
            const parts = [];
            return {write: async (bytes) => parts.push(...bytes), abort: async () => {},
                    close: async () => { window.folder[name] = parts; }};
          }};
        }};
    };"""


def confirm_name(page, typed=None):
    """Waits for the save dialog's name box, types TYPED over the name if given, and saves."""
    page.browser.wait_for("return document.getElementById('SaveAsBox').open")
    if typed is not None:
        page.browser.type_text("SaveAsName", typed, replace=True)
    page.click("SaveAsSave")


class ReplaceQuestion:
    """What the page's question before replacing a file shows while it is open."""

    @staticmethod
    def of(page):
        return page.run("""
            const box = document.getElementById('ReplaceBox');
            if (!box.open) return null;
            return {caption: document.getElementById('ReplaceCaption').textContent,
                    text: document.getElementById('ReplaceText').textContent,
                    yes: document.getElementById('ReplaceYes').textContent,
                    no: document.getElementById('ReplaceNo').textContent,
                    role: box.getAttribute('role'), focused: document.activeElement.id};""")


class ReplaceTest(PageTest):
    """Linux's save picker (GTK's, in Chromium) neither asks before replacing a file nor leaves
    it whole: the page saves into a chosen folder and asks itself, as the window's dialog does.
    The folder picker is a stand-in, the same in every engine."""

    WORDS = {"caption": "Save As", "text": "Diraz00.dat already exists.\nDo you want to "
               "replace it?", "yes": "Yes", "no": "No", "role": "alertdialog",
               "focused": "ReplaceNo"}
    SAVED = sample_saved()

    NAME_WORDS = {"caption": "Save As", "label": "File name:", "save": "Save",
                  "cancel": "Cancel"}

    def save_into(self, files, name=None):
        self.open_sample()
        self.start_saving(files)
        confirm_name(self.page, name)

    def start_saving(self, files):
        self.page.run(FOLDER_PICKER, files)
        self.page.click("SaveButton")
        self.page.browser.wait_for("return window.pickedFolders > 0")
        self.page.browser.wait_for("return document.getElementById('SaveAsBox').open")

    def name_box(self):
        return self.page.run("""
            const field = document.getElementById('SaveAsName');
            return {caption: document.getElementById('SaveAsCaption').textContent,
                    label: document.getElementById('SaveAsLabel').textContent,
                    save: document.getElementById('SaveAsSave').textContent,
                    cancel: document.getElementById('SaveAsCancel').textContent,
                    name: field.value, selected: [field.selectionStart, field.selectionEnd],
                    focused: document.activeElement.id};""")

    def test_name_is_asked_in_the_window_words(self):
        self.open_sample()
        self.start_saving({})
        self.assertEqual(self.name_box(), {**self.NAME_WORDS, "name": "Diraz00.dat",
                                           "selected": [0, 7], "focused": "SaveAsName"})
        self.page.click("SaveAsCancel")
        self.assertEqual(self.wait_until_saved(), {})

    def test_typed_name_is_saved_and_offered_next(self):
        self.save_into({}, "Diraz01.dat")
        self.assertEqual(self.wait_until_saved(), {"Diraz01.dat": self.SAVED})
        self.start_saving({})
        self.assertEqual(self.name_box()["name"], "Diraz01.dat")
        self.page.click("SaveAsCancel")

    def test_name_of_no_file_is_refused(self):
        self.open_sample()
        for name in ["a/b.dat", "a\\b.dat", "..", ""]:
            with self.subTest(name=name):
                self.start_saving({})
                self.page.browser.type_text("SaveAsName", name, replace=True)
                if not name:
                    self.page.run("document.getElementById('SaveAsName').value = ''")
                self.page.click("SaveAsSave")
                self.assertTrue(self.page.run(
                    "return document.getElementById('SaveAsBox').open"))
                self.page.click("SaveAsCancel")
                self.assertEqual(self.wait_until_saved(), {})

    def wait_until_saved(self):
        self.page.browser.wait_for(
            "return !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')")
        return {name: bytes(data) for name, data in self.page.run("return window.folder").items()}

    def test_existing_file_is_asked_for_and_kept_or_replaced(self):
        for answer, expected in [("ReplaceNo", b"earlier"), ("ReplaceYes", self.SAVED),
                                 ("Escape", b"earlier")]:
            with self.subTest(answer=answer):
                self.page.start()
                self.save_into({"Diraz00.dat": list(b"earlier")})
                self.page.browser.wait_for(
                    "return document.getElementById('ReplaceBox').open")
                self.assertEqual(ReplaceQuestion.of(self.page), self.WORDS)
                if answer == "Escape":
                    self.page.browser.press_key("Escape", "Escape")
                    self.page.run("const box = document.getElementById('ReplaceBox');"
                                  " if (box.open) box.close()")  # engines whose made Escape
                    # does not reach the dialog close it as the browser's own Escape would
                else:
                    self.page.click(answer)
                if expected == b"earlier":
                    # As in the window: back to the name, to choose another or cancel.
                    self.page.browser.wait_for(
                        "return document.getElementById('SaveAsBox').open")
                    self.assertEqual(self.name_box()["name"], "Diraz00.dat")
                    self.page.click("SaveAsCancel")
                self.assertEqual(self.wait_until_saved(), {"Diraz00.dat": expected})
                self.assertIsNone(ReplaceQuestion.of(self.page))

    def test_after_no_another_name_is_saved(self):
        self.save_into({"Diraz00.dat": list(b"earlier")})
        self.page.browser.wait_for("return document.getElementById('ReplaceBox').open")
        self.page.browser.press_key("n", "KeyN")  # N answers No, as in the window's box
        confirm_name(self.page, "Diraz01.dat")
        self.assertEqual(self.wait_until_saved(),
                         {"Diraz00.dat": b"earlier", "Diraz01.dat": self.SAVED})

    def test_new_file_is_saved_unasked(self):
        self.save_into({"other.dat": list(b"other")})
        self.assertEqual(self.wait_until_saved(),
                         {"other.dat": b"other", "Diraz00.dat": self.SAVED})
        self.assertEqual(self.page.run("return window.pickedFolders"), 1)

    def test_where_the_save_picker_asks_itself_it_is_used(self):
        # Windows' and macOS' save pickers ask before replacing a file themselves.
        self.page.run("Object.defineProperty(navigator, 'platform', {get: () => 'Win32'});"
                      " Object.defineProperty(navigator, 'userAgentData',"
                      " {get: () => ({platform: 'Windows'})})")
        self.page.run(FOLDER_PICKER, {})
        self.open_sample()
        self.assertEqual(self.page.save_with_picker(), self.SAVED)
        self.assertEqual(self.page.run("return window.pickedFolders"), 0)


class JapaneseReplaceTest(ReplaceTest):
    """The question in Qt's Japanese words, for a browser whose language is Japanese."""

    language = "ja"
    NAME_WORDS = {"caption": "名前を付けて保存", "label": "ファイル名(N):", "save": "保存(S)",
                  "cancel": "キャンセル"}
    WORDS = {"caption": "名前を付けて保存",
               "text": "Diraz00.dat は既に存在します。\n置き換えますか?",
               "yes": "はい(Y)", "no": "いいえ(N)", "role": "alertdialog",
               "focused": "ReplaceNo"}
    SAVED = sample_saved("日月火水木金土")


class GasListTest(PageTest):
    """The gas name list chosen with the log, or after it."""

    def choose_to_open(self, *paths):
        self.page.browser.choose_files("OpenDialog", paths)
        self.wait_for_handler()

    def wait_for_handler(self):
        self.page.browser.wait_for(
            "return !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')")

    def note_shown(self):
        return self.page.run("return !document.getElementById('GasNote').hidden"
                             " && document.getElementById('GasNote').offsetHeight > 0")

    def test_gas_list_chosen_with_the_log_is_read_first(self):
        upper_case = self.write("GAS.DAT", (EXAMPLES / "gas.dat").read_bytes())
        for name, paths in [("log first", [EXAMPLES / "Ruviz.dat", EXAMPLES / "gas.dat"]),
                            ("gas list first", [EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"]),
                            ("upper-case name", [upper_case, EXAMPLES / "Ruviz.dat"])]:
            with self.subTest(name):
                self.page.run("localStorage.clear()")
                self.page.start()
                self.choose_to_open(*paths)
                self.assertEqual(self.page.shown_rows(), desktop_listing(
                    "-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))
                self.assertFalse(self.note_shown())

    def test_gas_list_chosen_after_the_log_shows_its_names_at_once(self):
        self.choose_to_open(EXAMPLES / "Ruviz.dat")
        self.assertEqual(self.page.shown_rows(), desktop_listing(EXAMPLES / "Ruviz.dat"))
        self.page.choose("GasDialog", EXAMPLES / "gas.dat")
        self.assertEqual(self.page.shown_rows(), desktop_listing(
            "-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))
        self.assertFalse(self.note_shown())

    def test_gas_list_alone_in_the_open_picker_serves_the_open_log(self):
        self.choose_to_open(EXAMPLES / "Ruviz.dat")
        self.choose_to_open(EXAMPLES / "gas.dat")
        self.assertEqual(self.page.shown_rows(), desktop_listing(
            "-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))

    def test_log_without_a_gas_list_is_told_in_a_line(self):
        self.assertFalse(self.note_shown())
        self.choose_to_open(EXAMPLES / "Ruviz.dat")
        self.assertTrue(self.note_shown())
        self.assertEqual(self.page.text("GasNote"),
                         "ｶﾞｿﾘﾝ名の一覧(gas.dat)が選ばれていないため、ｶﾞｿﾘﾝ名は空です。"
                         "gas.dat(G)で選ぶか、ﾛｸﾞと一緒に開いてください。")
        self.assertEqual(self.page.attribute("GasNote", "role"), "status")
        self.assertIsNone(self.page.error_box())

    def test_no_line_with_a_gas_list_kept_from_before(self):
        self.page.choose("GasDialog", EXAMPLES / "gas.dat")
        self.page.start()
        self.choose_to_open(EXAMPLES / "Ruviz.dat")
        self.assertFalse(self.note_shown())


class DropTest(GasListTest):
    """Files dropped onto the page are opened as Open opens them."""

    def choose_to_open(self, *paths):
        self.assertTrue(self.page.browser.drop_files(paths, "#DirazStringGrid"))
        self.wait_for_handler()

    def test_drop_onto_the_panel_opens_too(self):
        self.assertTrue(self.page.browser.drop_files([EXAMPLES / "Ruviz.dat"], "#TopPanel"))
        self.wait_for_handler()
        self.assertEqual(self.page.shown_rows(), desktop_listing(EXAMPLES / "Ruviz.dat"))


class LookTest(PageTest):
    """The page's own colours where a system's may be unreadable, and points that read as
    points."""

    def test_box_captions_are_readable(self):
        # WebKit's ActiveCaption and CaptionText are both black.
        for caption in ["ErrorCaption", "ReplaceCaption"]:
            with self.subTest(caption):
                colours = self.page.run("""
                    const style = getComputedStyle(document.getElementById(arguments[0]));
                    return [style.color, style.backgroundColor];""", caption)
                self.assertGreaterEqual(contrast(*colours), 4.5, colours)

    def test_phone_viewport_is_the_device_width_and_may_be_zoomed(self):
        self.assertEqual(self.page.run(
            "return document.querySelector('meta[name=viewport]').content"),
            "width=device-width, initial-scale=1")

    def test_grid_point_is_drawn_with_a_dark_pixel(self):
        # As the grid's font draws "." at its size: a smoothed point of four grey pixels reads
        # as a comma.
        darkest = self.page.run("""
            const style = getComputedStyle(document.querySelector('#DirazStringGrid td'));
            const canvas = document.createElement('canvas');
            canvas.width = canvas.height = 16;
            const context = canvas.getContext('2d');
            context.fillStyle = '#fff';
            context.fillRect(0, 0, 16, 16);
            context.fillStyle = '#000';
            context.font = style.fontSize + ' ' + style.fontFamily;
            context.fillText('.', 4, 12);
            const pixels = context.getImageData(0, 0, 16, 16).data;
            let darkest = 255;
            for (let at = 0; at < pixels.length; at += 4) darkest = Math.min(darkest, pixels[at]);
            return darkest;""")
        self.assertLessEqual(darkest, 64)


def contrast(*colours):
    """WCAG's contrast ratio of two CSS rgb()/rgba() colours."""
    def luminance(colour):
        red, green, blue = (int(part) / 255 for part in
                            colour[colour.index("(") + 1:-1].split(",")[:3])
        linear = [part / 12.92 if part <= 0.03928 else ((part + 0.055) / 1.055) ** 2.4
                  for part in (red, green, blue)]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    light, dark = sorted(map(luminance, colours), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class PhoneTest(PageTest):
    """The page at a phone's size (390x844 CSS px): every column within reach in the grid's own
    area, the No column and the header row kept in view."""

    def setUp(self):
        super().setUp()
        self.page.browser.set_viewport(390, 844)
        self.addCleanup(self.page.browser.set_viewport, *browsers.FIRST_VIEWPORT)
        self.page.start()

    def grid_in_view_after_scrolling(self):
        """The grid scrolled to its far right and down: where its area, the last column's and
        the No column's header cells, and row 50's No cell are."""
        return self.page.run("""
            const area = document.getElementById('GridArea');
            area.scrollLeft = area.scrollWidth;
            area.scrollTop = 300;
            const box = (element) => {
              const {left, top, right, bottom} = element.getBoundingClientRect();
              return {left, top, right, bottom};
            };
            const header = document.querySelector('#DirazStringGrid thead tr');
            return {area: {...box(area), right: box(area).left + area.clientLeft
                                                + area.clientWidth},
                    scrolled: [area.scrollLeft, area.scrollTop],
                    last: box(header.cells[9]), no: box(header.cells[0]),
                    rowNo: box(document.querySelectorAll('#DirazStringGrid tbody tr')[49]
                               .cells[0]),
                    page: [document.documentElement.scrollWidth, innerWidth]};""")

    def test_every_column_is_reached_in_the_grid_area(self):
        seen = self.grid_in_view_after_scrolling()
        area = seen["area"]
        self.assertGreater(seen["scrolled"][0], 0, seen)  # the grid is wider than the phone
        self.assertLessEqual(seen["last"]["right"], area["right"] + 0.5, seen)
        self.assertGreaterEqual(seen["last"]["left"], area["left"], seen)
        # The No column and the header row stay in view.
        self.assertAlmostEqual(seen["no"]["left"], area["left"] + 1, delta=0.5, msg=seen)
        self.assertAlmostEqual(seen["rowNo"]["left"], area["left"] + 1, delta=0.5, msg=seen)
        self.assertAlmostEqual(seen["no"]["top"], area["top"] + 1, delta=0.5, msg=seen)
        # Nothing wider than the phone: no zooming out to read.
        self.assertLessEqual(seen["page"][0], seen["page"][1], seen)


class TouchScreenTest(PhoneTest):
    """The page on a phone's touch screen: a coarse pointer without hover."""

    @classmethod
    def setUpClass(cls):
        cls.page = Page.__new__(Page)
        cls.page.browser = browsers.start(page_test.SETTINGS.engine, cls.language, touch=True)

    def test_pointer_is_coarse(self):
        self.assertTrue(self.page.run("return matchMedia('(pointer: coarse)').matches"))

    def test_touch_screen_controls_are_44_px_at_least(self):
        self.page.run(FOLDER_PICKER, {"Diraz00.dat": []})
        self.open_sample()
        self.page.click("SaveButton")
        sizes = []
        for box, answer in [("SaveAsBox", "SaveAsSave"), ("ReplaceBox", "ReplaceNo"),
                            ("SaveAsBox", "SaveAsCancel")]:
            self.page.browser.wait_for("return document.getElementById(arguments[0]).open", box)
            sizes += self.page.run("""
                return [...document.querySelectorAll('#TopPanel button, #TenkiEdit,'
                                                     + ' dialog[open] button, #SaveAsName')]
                    .filter(element => element.getClientRects().length)
                    .map(element => [element.id, element.getBoundingClientRect().width,
                                     element.getBoundingClientRect().height]);""")
            self.page.click(answer)
        self.assertEqual(len(sizes), 20, sizes)
        for name, width, height in sizes:
            self.assertGreaterEqual(min(width, height), 44, name)

    def test_touch_screen_scroll_bar_follows_the_rows(self):
        self.open_sample()
        below = self.page.run("""
            const area = document.getElementById('GridArea');
            const rows = document.querySelectorAll('#DirazStringGrid tr:not([hidden])');
            return area.getBoundingClientRect().bottom
                   - rows[rows.length - 1].getBoundingClientRect().bottom;""")
        self.assertLess(below, 24)  # a scroll bar and the area's border, no more


class NoScriptTest(PageTest):
    def test_page_says_it_needs_javascript(self):
        self.assertEqual(self.page.run(
            "return new DOMParser().parseFromString(document.querySelector('main > noscript')"
            ".textContent, 'text/html').body.textContent.trim()"),
            "このﾍﾟｰｼﾞはJavaScriptで動きます。ﾌﾞﾗｳｻﾞでJavaScriptを有効にしてください。")


class AccessibilityTest(PageTest):
    """axe-core's rules of WCAG 2.1 A and AA and its best practices, in each state of the
    page."""

    def assertNoViolations(self):
        violations = self.page.browser.axe_violations()
        self.assertEqual(violations, [], "\n".join(
            f"{violation['id']}: {violation['help']}: "
            f"{[node['target'] for node in violation['nodes']]}" for violation in violations))

    def test_started(self):
        self.assertNoViolations()
        self.assertEqual(self.page.attribute("DirazStringGrid", "aria-label"), "変換後ﾃﾞｰﾀ")

    def test_log_open_with_the_line_without_gas_list(self):
        self.page.choose("OpenDialog", EXAMPLES / "Ruviz.dat")
        self.assertNoViolations()

    def test_error_box_is_an_alert(self):
        self.page.choose("OpenDialog", self.write("bad.dat", b"1997\r\n3\r\n31\r\n35,2\r\n"))
        self.assertIsNotNone(self.page.error_box())
        self.assertEqual(self.page.attribute("ErrorBox", "role"), "alertdialog")
        self.assertNoViolations()
        self.page.click("ErrorOk")

    def test_save_dialog_and_its_question(self):
        self.open_sample()
        self.page.run(FOLDER_PICKER, {"Diraz00.dat": []})
        self.page.click("SaveButton")
        self.page.browser.wait_for("return document.getElementById('SaveAsBox').open")
        self.assertNoViolations()
        confirm_name(self.page)
        self.page.browser.wait_for("return document.getElementById('ReplaceBox').open")
        self.assertNoViolations()
        self.page.click("ReplaceNo")
        self.page.browser.wait_for("return document.getElementById('SaveAsBox').open")
        self.page.click("SaveAsCancel")

    def test_phone_size(self):
        self.page.browser.set_viewport(390, 844)
        self.addCleanup(self.page.browser.set_viewport, *browsers.FIRST_VIEWPORT)
        self.open_sample()
        self.assertNoViolations()


class NoLanguageTagTest(PageTest):
    """A browser whose language is the system's locale name "C" (WebKit's under the C.UTF-8
    locale), no language tag: the page starts, and names the days as for an unknown language."""

    language = "C"

    def test_page_starts_and_converts(self):
        languages = self.page.run("return navigator.languages")
        if "C" not in languages:
            self.skipTest(f"{page_test.SETTINGS.engine} makes the language {languages}")
        self.open_sample()
        self.assertEqual(self.page.shown_rows(),
                         desktop_listing("-g", EXAMPLES / "gas.dat", EXAMPLES / "Ruviz.dat"))
        days = self.page.run("return new Intl.DateTimeFormat([], {weekday: 'short',"
                             " timeZone: 'UTC'}).format(Date.UTC(2023, 0, 1))")
        saved = self.page.save_with_picker().decode("cp932")
        self.assertIn("," + days + ",", saved)


if __name__ == "__main__":
    page_test.main()
