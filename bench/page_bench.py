"""Opening 1000 records in the browser page, timed to the painted grid in one headless engine
(Chromium, Firefox ESR or WebKitGTK, through the page tests' harness, tests/web/browsers.py): from
the moment a source log is chosen in the page's open dialog (the change event of its file input)
until the first frame that shows its records has been drawn, the page read from disk each time so
that its grid grows from its first 100 rows, as on a user's first open.

The stop is the records themselves, not the first change of the grid (the page marks the grid busy
as soon as its handler starts): every animation frame from the choice on asks whether the grid
shows the header and all 1000 record rows, numbered 1 to 1000 with their dates; the frame where it
first does is the first that draws them, and the time is taken once that frame is drawn. A run
whose grid does not hold the records when it stops fails the benchmark. Chromium and Firefox draw
frames as soon as they can here; WebKitGTK draws at its display's 60 Hz, so its time includes the
wait for the next frame, as its users see it.

Usage: /usr/bin/python3 bench/page_bench.py ENGINE PAGE FOLDER RUNS
FOLDER holds Ruviz.dat and gas.dat (bench's rozuduzod_write_workload). Prints the engine's version
on standard error, then one time a line, in microseconds.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
import browsers  # noqa: E402

RECORDS = 1000

# Starts at the choice itself, before the page's own handler runs, then asks every frame whether
# the grid shows all the records; once one does, that frame is the first to draw them, and the time
# is taken in the task after it, when it has been drawn.
MEASURE = """
const records = arguments[0];
window.openTime = null;
window.addEventListener("change", () => {
  const start = performance.now();
  const grid = document.getElementById("DirazStringGrid");
  const showsRecords = () => {
    const rows = grid.rows;
    if (rows.length <= records || rows[records].hidden || grid.hasAttribute("aria-busy")) {
      return false;
    }
    const shown = [...rows].filter(row => !row.hidden);
    return shown.length === records + 1 && shown.every((row, index) => index === 0 ||
        (row.cells[0].textContent === String(index) && row.cells[1].textContent !== ""));
  };
  const frame = () => {
    if (showsRecords()) {
      setTimeout(() => { window.openTime = performance.now() - start; });
    } else {
      requestAnimationFrame(frame);
    }
  };
  requestAnimationFrame(frame);
}, {capture: true, once: true});
"""

PAINTED = "await new Promise(done => requestAnimationFrame(() => setTimeout(done)));"

NOT_BUSY = "return !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')"

# The grid's record rows as shown: their count, and the first and last rows' numbers and years.
SHOWN = """
const shown = [...document.getElementById("DirazStringGrid").rows].filter(row => !row.hidden)
    .slice(1);
return [shown.length, ...[shown[0], shown[shown.length - 1]].map(row =>
    row ? [row.cells[0].textContent, row.cells[1].textContent] : null)];
"""


def main():
    engine, page, folder, runs = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(
        sys.argv[3]), int(sys.argv[4])
    browser = browsers.start(engine, frames_unlimited=True)
    try:
        print(f"{engine} {browser.version}", file=sys.stderr)
        for run in range(runs + 1):
            browser.start_page(page)
            if run == 0:
                browser.choose_files("GasDialog", [folder / "gas.dat"])
                browser.wait_for(NOT_BUSY)
                continue  # the list is kept for the next starts; the first start is not timed
            browser.run_async(PAINTED)
            browser.run(MEASURE, RECORDS)
            browser.choose_files("OpenDialog", [folder / "Ruviz.dat"])
            try:
                browser.wait_for("return window.openTime !== null", timeout=60)
            except TimeoutError:
                pass  # told below, with what the grid shows
            count, first, last = browser.run(SHOWN)
            if (browser.run("return window.openTime") is None or count != RECORDS or
                    first[0] != "1" or last[0] != str(RECORDS) or not last[1]):
                raise SystemExit(f"page_bench: {engine}'s grid shows {count} records "
                                 f"(first {first}, last {last}), not {RECORDS}")
            print(round(browser.run("return window.openTime") * 1000))
    finally:
        browser.close()


if __name__ == "__main__":
    main()
