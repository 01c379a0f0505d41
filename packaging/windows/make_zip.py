"""Writes the Windows converter's zip, the same bytes wherever and whenever it is made.

    make_zip.py ZIP EXE README LICENSE

The members are, in this order, rozuduzod-cli.exe, README.txt and LICENSE.txt, each dated
SOURCE_DATE_EPOCH (as UTC: a zip's dates carry no time zone) and with a fixed mode. The two texts
are opened by a double click in Notepad: their lines end in CR LF, which Notepad before Windows 10
(1809) needs to show them as lines, and README.txt, which holds Japanese, starts with a UTF-8 byte
order mark, without which Notepad before Windows 10 (1903) reads it as the system's code page.
"""

import os
import sys
import time
import zipfile


def windows_text(path, byte_order_mark):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    if "\r" in text:
        sys.exit(f"make_zip.py: {path} has a CR: its lines must end in LF alone")
    return (("\ufeff" if byte_order_mark else "") + text.replace("\n", "\r\n")).encode("utf-8")


def member(name, date, mode):
    info = zipfile.ZipInfo(name, date_time=date)
    # Made on Unix, so that the mode is kept (unzip restores it); Windows reads none of it.
    info.create_system = 3
    info.external_attr = (0o100000 | mode) << 16
    return info


def main():
    zip_path, exe, readme, licence = sys.argv[1:]
    # A zip cannot be dated before 1980.
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    date = time.gmtime(epoch)[:6]
    with open(exe, "rb") as program:
        members = [
            ("rozuduzod-cli.exe", program.read(), 0o755),
            ("README.txt", windows_text(readme, byte_order_mark=True), 0o644),
            ("LICENSE.txt", windows_text(licence, byte_order_mark=False), 0o644),
        ]
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data, mode in members:
            archive.writestr(member(name, date, mode), data,
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


if __name__ == "__main__":
    main()
