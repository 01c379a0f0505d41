"""The release's Windows zip as a user meets it: exactly the converter, its README and the
licence, the texts as Notepad shows them, the converter needing no DLL beyond Windows' own, and,
unpacked and run under Wine, converting the examples into exactly the expected bytes.

Run from the repository's root with ROZUDUZOD_DIST and ROZUDUZOD_VERSION (add_release_test):
    /usr/bin/python3 tests/packaging/windows_zip_test.py [unittest options]
"""

import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"
ZIP = (pathlib.Path(os.environ["ROZUDUZOD_DIST"])
       / f"rozuduzod-cli-{os.environ['ROZUDUZOD_VERSION']}-windows-x86_64.zip")
MEMBERS = ["rozuduzod-cli.exe", "README.txt", "LICENSE.txt"]
# The DLLs every Windows has; a DLL of the compiler's (libstdc++, libgcc, libwinpthread) is not.
WINDOWS_DLLS = {"advapi32.dll", "kernel32.dll", "msvcrt.dll", "user32.dll", "shell32.dll",
                "ws2_32.dll", "bcrypt.dll", "ntdll.dll"}


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="rozuduzod-zip-"))
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = archive.namelist()
            cls.modes = [info.external_attr >> 16 for info in archive.infolist()]
            archive.extractall(cls.scratch / "unpacked")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def member(self, name):
        return (self.scratch / "unpacked" / name).read_bytes()

    def test_holds_the_converter_its_readme_and_the_licence(self):
        self.assertEqual(self.names, MEMBERS)
        self.assertEqual(self.modes, [0o100755, 0o100644, 0o100644])

    def test_texts_end_their_lines_in_cr_lf(self):
        for name in ["README.txt", "LICENSE.txt"]:
            with self.subTest(name):
                text = self.member(name)
                self.assertTrue(text.endswith(b"\r\n"))
                self.assertNotRegex(text, rb"[^\r]\n|\r[^\n]")

    def test_readme_is_utf8_marked_for_notepad(self):
        text = self.member("README.txt")
        self.assertTrue(text.startswith(b"\xef\xbb\xbf"))
        self.assertIn("日本語", text.decode("utf-8"))

    def test_licence_is_the_projects(self):
        self.assertEqual(self.member("LICENSE.txt"),
                         (ROOT / "LICENSE").read_bytes().replace(b"\n", b"\r\n"))

    def test_converter_needs_no_dll_beyond_windows_own(self):
        headers = subprocess.run(
            ["x86_64-w64-mingw32-objdump", "-p", self.scratch / "unpacked" / MEMBERS[0]],
            check=True, capture_output=True, text=True).stdout
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertIn("kernel32.dll", imported)
        self.assertLessEqual(imported, WINDOWS_DLLS)

    def test_unpacked_converter_converts_the_examples_under_wine(self):
        logs = self.scratch / "ログ フォルダ"
        logs.mkdir()
        for name in ["Ruviz.dat", "gas.dat"]:
            shutil.copy(EXAMPLES / name, logs / name)
        converter = self.scratch / "unpacked" / MEMBERS[0]
        run = subprocess.run([ROOT / "scripts" / "windows-run", converter,
                              "-g", "gas.dat", "Ruviz.dat", "Diraz00.dat"],
                             cwd=logs, capture_output=True, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual((logs / "Diraz00.dat").read_bytes(),
                         (EXAMPLES / "Diraz00.expected.dat").read_bytes())


if __name__ == "__main__":
    unittest.main()
