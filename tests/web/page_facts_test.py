"""The built page against the form's facts (src/form/form_facts.hpp, which the window is built
from, as web/page_facts.cpp wrote them out when the page was built): the title, the panel's
controls where the window has them with its captions, hints and access keys, the grid's column
widths, and the facts the page's script reads. A fact changed in the table and not in the page,
or the other way round, fails here.

Run: /usr/bin/python3 tests/web/page_facts_test.py --engine chromium \
         --page build-web/rozuduzod.html --facts build-web/web/form_facts.json [unittest options]
"""

import argparse
import json
import pathlib
import unittest

import browsers

SETTINGS = argparse.Namespace(engine=None, page=None, facts=None)


def caption_shown(text):
    """A caption as shown, its access key's "&" gone ("開く(&O)" is "開く(O)"), and the key."""
    shown, key, at = "", None, 0
    while at < len(text):
        if text[at] == "&" and at + 1 < len(text):
            at += 1
            if text[at] != "&" and key is None:
                key = text[at].lower()
        shown += text[at]
        at += 1
    return shown, key


class FormFactsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.facts = json.loads(pathlib.Path(SETTINGS.facts).read_text(encoding="utf-8"))
        # A mouse, at the viewport the page's tests start with: the window's own layout.
        cls.browser = browsers.start(SETTINGS.engine)
        cls.browser.start_page(SETTINGS.page)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def run_script(self, script, *arguments):
        return self.browser.run(script, *arguments)

    def test_title_is_the_windows(self):
        self.assertEqual(self.run_script("return document.querySelector('title').textContent"),
                         self.facts["title"])

    def test_panel_controls_are_where_the_window_has_them(self):
        self.assertEqual(self.run_script(
            "return document.getElementById('TopPanel').getBoundingClientRect().height"),
            self.facts["panelHeight"])
        for name, control in self.facts["controls"].items():
            with self.subTest(control=name):
                bounds = self.run_script(
                    "const panel = document.getElementById('TopPanel').getBoundingClientRect();"
                    "const box = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return [box.left - panel.left, box.top - panel.top, box.width, box.height]",
                    name)
                self.assertEqual(bounds, control["bounds"])

    def test_panel_controls_carry_the_windows_texts(self):
        for name, control in self.facts["controls"].items():
            with self.subTest(control=name):
                element = self.run_script(
                    "const element = document.getElementById(arguments[0]);"
                    "return {tag: element.tagName, text: element.textContent,"
                    "        value: element.value ?? null, hint: element.getAttribute('title'),"
                    "        key: element.getAttribute('accesskey')}", name)
                if element["tag"] == "INPUT":
                    self.assertEqual(element["value"], control["text"])
                else:
                    shown, key = caption_shown(control["text"])
                    self.assertEqual(element["text"], shown)
                    if element["tag"] == "BUTTON":
                        self.assertEqual(element["key"], key)
                self.assertEqual(element["hint"] or "", control["hint"])

    def test_grid_columns_are_as_wide_as_the_windows(self):
        self.assertEqual(self.run_script(
            "return [...document.querySelectorAll('#DirazStringGrid thead th')]"
            ".map(cell => cell.getBoundingClientRect().width)"), self.facts["columnWidths"])

    def test_script_reads_the_same_facts(self):
        self.assertEqual(self.run_script("return kFormFacts"), self.facts)


def main():
    browsers.run_test_groups(SETTINGS, "--facts")


if __name__ == "__main__":
    main()
