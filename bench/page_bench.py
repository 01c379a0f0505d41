"""Opening 1000 records in the browser page, timed to the painted grid in a headless Chromium:
from the moment a source log is chosen in the page's open dialog (the file input) until the
first frame after the grid has taken the records has been drawn, the page read from disk each
time so that its grid grows from its first 100 rows, as on a user's first open. The frame rate
is not limited, so that the time is not rounded up to the next display frame.

Usage: /usr/bin/python3 bench/page_bench.py PAGE FOLDER RUNS
FOLDER holds Ruviz.dat and gas.dat (bench's rozuduzod_write_workload). Prints one time a line,
in microseconds.
"""

import pathlib
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

SWITCHES = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--window-size=460,400", "--lang=en-US", "--disable-frame-rate-limit",
            "--disable-gpu-vsync"]

# Starts timing at the choice itself, before the page's own handler runs, and stops once a
# frame has been drawn after the grid changed.
MEASURE = """
window.openTime = null;
window.addEventListener("change", () => {
  const start = performance.now();
  const observer = new MutationObserver(() => {
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => { window.openTime = performance.now() - start; }));
  });
  observer.observe(document.getElementById("DirazStringGrid"),
                   {subtree: true, childList: true, characterData: true, attributes: true});
}, {capture: true, once: true});
"""

PAINTED = "const done = arguments[0]; requestAnimationFrame(() => setTimeout(done));"


def main():
    page, folder, runs = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]), int(
        sys.argv[3])
    profile = tempfile.mkdtemp(prefix="rozuduzod-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for switch in SWITCHES + ["--user-data-dir=" + profile]:
        options.add_argument(switch)
    driver = None
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        wait = WebDriverWait(driver, 30)
        for run in range(runs + 1):
            driver.get(page.as_uri())
            wait.until(lambda d: d.execute_script(
                "const cell = document.querySelector('#DirazStringGrid th');"
                "return cell !== null && cell.textContent === 'No'"))
            if run == 0:
                driver.find_element(By.ID, "GasDialog").send_keys(str(folder / "gas.dat"))
                wait.until(lambda d: d.execute_script(
                    "return !document.getElementById('DirazStringGrid').hasAttribute('aria-busy')"))
                continue  # the list is kept for the next starts; the first start is not timed
            driver.execute_async_script(PAINTED)
            driver.execute_script(MEASURE)
            driver.find_element(By.ID, "OpenDialog").send_keys(str(folder / "Ruviz.dat"))
            wait.until(lambda d: d.execute_script("return window.openTime !== null"))
            rows = driver.execute_script(
                "return document.querySelectorAll('#DirazStringGrid tr:not([hidden])').length")
            if rows != 1001:
                raise SystemExit(f"page_bench: the grid shows {rows} rows, not 1001")
            print(round(driver.execute_script("return window.openTime") * 1000))
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
