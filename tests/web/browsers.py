"""The page in a headless browser engine, driven the same way in each: Chromium through
chromium-driver and WebKitGTK through WebKitWebDriver (both WebDriver classic, by Debian's
Selenium), Firefox ESR through its own WebDriver BiDi (a websocket, no geckodriver).

Everything a test does goes through Browser's few methods. Scripts run in the page, and what a
user hands the page (files chosen or dropped, text typed, keys pressed) reaches it as the events
the browser itself would fire, made by script: no driver key typing or file upload, so no test
depends on what a driver's version can type or send.

    browser = browsers.start("firefox", language="ja")
    browser.start_page("build-web/rozuduzod.html")
    browser.choose_files("OpenDialog", ["examples/Ruviz.dat"])
    browser.wait_for("return !document.getElementById(arguments[0]).hasAttribute('aria-busy')",
                     "DirazStringGrid")
    browser.close()
"""

import argparse
import base64
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

ENGINES = ("chromium", "firefox", "webkit")
AXE = pathlib.Path(__file__).resolve().parents[2] / "build-web" / "axe" / "node_modules" / \
    "axe-core" / "axe.min.js"
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"]
FIRST_VIEWPORT = (460, 400)


def run_test_groups(settings, *options):
    """Runs the test groups named on the command line (unittest's arguments) in the engine that
    --engine names, on the page --page names; each of `options` (such as "--facts") is a further
    required option. All of them are set on `settings` (an argparse.Namespace), by name."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=ENGINES, required=True)
    parser.add_argument("--page", required=True)
    for option in options:
        parser.add_argument(option, required=True)
    known, rest = parser.parse_known_args()
    for name, value in vars(known).items():
        setattr(settings, name, value)
    unittest.main(argv=[sys.argv[0]] + rest)


def end_with_this_process():
    """For a browser or display started here: ends it when this process ends, also when a test's
    time runs out and the process is killed, so that no browser is left behind."""
    import ctypes
    import signal
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class ScriptError(Exception):
    """A script run in the page threw; the message is the engine's text of what it threw."""


class ViewportUnavailable(unittest.SkipTest):
    """The engine's window cannot show a viewport of the size asked for."""


class TouchUnavailable(unittest.SkipTest):
    """The engine cannot be given a touch screen's pointer."""


def start(engine, language="en-US", frames_unlimited=False, touch=False):
    """A new headless browser of ENGINE ("chromium", "firefox" or "webkit") with its own profile,
    whose language (navigator.languages) is LANGUAGE, a tag such as "en-US" or "ja".
    FRAMES_UNLIMITED: frames are drawn as soon as they can be, not at a display's rate, so that a
    benchmark's time is not rounded up to the next frame (Chromium and Firefox; WebKitGTK keeps
    its display's 60 Hz).
    The pointer is a mouse ("(pointer: fine)" and "(hover: hover)" match; headless Chromium and
    Firefox have no pointer at all of their own), or with TOUCH a finger, coarse and without
    hover, as on a phone, with touch events (Chromium) where the engine can be told so; WebKitGTK
    takes its pointer from the display's devices, a mouse, and raises TouchUnavailable (a skip)."""
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine](
        language, frames_unlimited, touch)


def script_function(body, is_async):
    """A function of one JSON text (the arguments) that runs BODY as a function body with those
    arguments and gives its result (awaited if a promise) as JSON text: the same script and the
    same values in every engine, whatever each protocol makes of arguments and results."""
    return ("function (argumentsJson) { return Promise.resolve((" + ("async " if is_async else "")
            + "function () {\n" + body + "\n}).apply(null, JSON.parse(argumentsJson)))"
            ".then(result => JSON.stringify(result === undefined ? null : result)); }")


class Browser:
    """What every engine offers the tests; the engines implement the protocol-level methods."""

    engine = None
    version = None

    def __init__(self, language, frames_unlimited, touch):
        self.language = language
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix=f"rozuduzod-{self.engine}-"))
        self.downloads = self.folder / "downloads"  # where downloads land
        self.downloads.mkdir()

    # --- Engine-neutral API ---

    def start_page(self, page):
        """Loads the page (a path) afresh and waits until its grid has its header."""
        self.navigate(pathlib.Path(page).resolve().as_uri())
        self.wait_for("const cell = document.querySelector('#DirazStringGrid th');"
                      " return cell !== null && cell.textContent === 'No'")

    def run(self, script, *arguments):
        """Runs SCRIPT, a function body that sees ARGUMENTS (JSON values) as arguments[0], ...;
        returns its result as JSON values (a promise it returns is awaited)."""
        return json.loads(self.call(script_function(script, False), json.dumps(arguments)))

    def run_async(self, script, *arguments):
        """As run, SCRIPT being the body of an async function: it may await."""
        return json.loads(self.call(script_function(script, True), json.dumps(arguments)))

    def wait_for(self, condition, *arguments, timeout=10):
        """Waits until the script CONDITION (as for run) returns a true value; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            result = self.run(condition, *arguments)
            if result:
                return result
            if time.monotonic() > deadline:
                raise TimeoutError(f"{self.engine}: still false after {timeout} s: {condition}")
            time.sleep(0.02)

    def choose_files(self, input_id, paths):
        """Chooses the files at PATHS in the page's file input INPUT_ID as its open dialog would:
        the input's files become File objects with those names and bytes, then "input" and
        "change" are fired at it. Returns once the page's listeners have been called (what they
        await goes on: wait_for what they do)."""
        self.run("""
            const input = document.getElementById(arguments[0]);
            input.files = rozuduzodFiles(arguments[1]);
            input.dispatchEvent(new Event("input", {bubbles: true, composed: true}));
            input.dispatchEvent(new Event("change", {bubbles: true}));""" + FILES_FUNCTION,
                 input_id, files_argument(paths))

    def drop_files(self, paths, target_selector="body"):
        """Drops the files at PATHS onto the element TARGET_SELECTOR picks, as a drag from the
        file manager would: dragenter, dragover and drop carrying a DataTransfer with the files,
        then dragend. Returns whether the page took the drop (cancelled the drop event)."""
        return self.run("""
            const target = document.querySelector(arguments[0]);
            const transfer = new DataTransfer();
            for (const file of rozuduzodFiles(arguments[1])) transfer.items.add(file);
            let taken = false;
            for (const type of ["dragenter", "dragover", "drop", "dragend"]) {
              const event = new DragEvent(type, {bubbles: true, cancelable: true, composed: true,
                                                 dataTransfer: transfer});
              if (event.dataTransfer !== transfer) {
                // An engine that leaves the transfer out of a made drag event.
                Object.defineProperty(event, "dataTransfer", {value: transfer});
              }
              const notCancelled = target.dispatchEvent(event);
              if (type === "drop") taken = !notCancelled;
            }
            return taken;""" + FILES_FUNCTION, target_selector, files_argument(paths))

    def type_text(self, element_id, text, replace=False):
        """Types TEXT into the text field ELEMENT_ID a character (code point) at a time, as an
        input method commits it: focus, then per character a cancellable "beforeinput" and, unless
        cancelled, the character put in place of the selection and an "input" event.
        REPLACE selects the field's whole text first, so the typing replaces it."""
        self.run("""
            const field = document.getElementById(arguments[0]);
            field.focus();
            if (arguments[2]) field.select();
            for (const character of arguments[1]) {
              const init = {inputType: "insertText", data: character, bubbles: true,
                            composed: true};
              if (!field.dispatchEvent(new InputEvent("beforeinput", {...init, cancelable: true})))
                continue;
              field.setRangeText(character, field.selectionStart, field.selectionEnd, "end");
              field.dispatchEvent(new InputEvent("input", init));
            }""", element_id, text, replace)

    def press_key(self, key, code, alt=False, ctrl=False, shift=False, element_id=None):
        """Presses a key as keydown and keyup KeyboardEvents (KEY and CODE as the DOM names them,
        such as "s" and "KeyS") at ELEMENT_ID, or at the focused element. Only the page's own
        listeners act on them: the browser's default actions (typing, access keys) do not
        follow made events. Returns whether the page cancelled the keydown."""
        return self.run("""
            const target = arguments[1] === null ? document.activeElement || document.body
                                                 : document.getElementById(arguments[1]);
            const init = {...arguments[0], bubbles: true, cancelable: true, composed: true};
            const notCancelled = target.dispatchEvent(new KeyboardEvent("keydown", init));
            target.dispatchEvent(new KeyboardEvent("keyup", init));
            return !notCancelled;""", {"key": key, "code": code, "altKey": alt, "ctrlKey": ctrl,
                                       "shiftKey": shift}, element_id)

    def downloaded(self, name, timeout=10):
        """The bytes of the download NAME once the browser has finished it. Browsers write a
        download beside its name (.part, .crdownload) or into an empty file of its name first,
        so it is done when nothing else is left in the folder and its size holds still."""
        saved = self.downloads / name
        deadline = time.monotonic() + timeout
        last_size = None
        while time.monotonic() < deadline:
            others = [path for path in self.downloads.iterdir() if path != saved]
            size = saved.stat().st_size if saved.exists() else None
            if size and not others and size == last_size:
                return saved.read_bytes()
            last_size = size
            time.sleep(0.1)
        raise TimeoutError(f"{self.engine}: no finished download {name} after {timeout} s: "
                           f"{sorted(path.name for path in self.downloads.iterdir())}")

    def axe_violations(self, context="document"):
        """Runs axe-core (build-web/axe, installed by scripts/setup) on the page, or on the part
        CONTEXT selects, with the rules of WCAG 2.1 A and AA and axe's best practices; returns
        the violations as axe reports them (id, impact, help, nodes with their targets), an
        empty list when there is none."""
        self.run(AXE.read_text(encoding="utf-8") + "\nwindow.axe = axe;")
        return self.run_async("""
            const context = arguments[0] === "document" ? document : arguments[0];
            const results = await axe.run(context, {runOnly: {type: "tag", values: arguments[1]},
                                                    resultTypes: ["violations"]});
            return results.violations.map(({id, impact, help, nodes}) => ({id, impact, help,
                nodes: nodes.map(({target, failureSummary}) => ({target, failureSummary}))}));
            """, context, AXE_TAGS)

    def close(self):
        try:
            self.quit()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- What each engine implements ---

    def navigate(self, url):
        raise NotImplementedError

    def call(self, function, argument):
        """Calls FUNCTION (JavaScript text) with one string argument; its result, awaited."""
        raise NotImplementedError

    def set_viewport(self, width, height):
        """Makes the page's viewport WIDTH x HEIGHT CSS px (innerWidth, innerHeight); raises
        ViewportUnavailable (a skip) where the engine's window cannot be that size."""
        raise NotImplementedError

    def screenshot(self):
        """The viewport as PNG bytes."""
        raise NotImplementedError

    def requests_seen(self):
        """The URLs the browser requested since the last call (or the start), as its network
        layer saw them, where the engine shows them; None where it does not (WebKit)."""
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError


# Makes File objects from [{name, data: base64}], as a FileList.
FILES_FUNCTION = """
function rozuduzodFiles(files) {
  const transfer = new DataTransfer();
  for (const {name, data} of files) {
    const bytes = Uint8Array.from(atob(data), character => character.charCodeAt(0));
    transfer.items.add(new File([bytes], name, {type: "application/octet-stream"}));
  }
  return transfer.files;
}"""


def files_argument(paths):
    return [{"name": pathlib.Path(path).name,
             "data": base64.b64encode(pathlib.Path(path).read_bytes()).decode("ascii")}
            for path in paths]


class WebDriverClassic(Browser):
    """An engine driven through WebDriver classic by Selenium (self.driver)."""

    def navigate(self, url):
        self.driver.get(url)

    def call(self, function, argument):
        from selenium.common.exceptions import JavascriptException
        try:
            return self.driver.execute_script(f"return ({function})(arguments[0]);", argument)
        except JavascriptException as error:
            raise ScriptError(error.msg) from None

    def set_viewport(self, width, height):
        # The window's size includes its frame and toolbars: size it, see what the page got,
        # and grow it by the difference.
        for _ in range(2):
            inner = self.run("return [innerWidth, innerHeight]")
            if inner == [width, height]:
                return
            size = self.driver.get_window_size()
            self.driver.set_window_size(size["width"] + width - inner[0],
                                        size["height"] + height - inner[1])
        inner = self.run("return [innerWidth, innerHeight]")
        if inner != [width, height]:
            raise ViewportUnavailable(f"{self.engine}'s window shows at least {inner[0]}x"
                                      f"{inner[1]} px here, not {width}x{height}")

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def quit(self):
        self.driver.quit()


class Chromium(WebDriverClassic):
    engine = "chromium"

    # Debian's Chromium on a closed network: nothing it starts may reach out on its own.
    SWITCHES = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"]

    def __init__(self, language, frames_unlimited, touch):
        super().__init__(language, frames_unlimited, touch)
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # Blink's pointer and hover types as bits: pointer 2 coarse, 4 fine; hover 1 none, 2 hover.
        pointer = ("primaryPointerType=2,availablePointerTypes=2,primaryHoverType=1,"
                   "availableHoverTypes=1" if touch else
                   "primaryPointerType=4,availablePointerTypes=4,primaryHoverType=2,"
                   "availableHoverTypes=2")
        for switch in self.SWITCHES + [f"--user-data-dir={self.folder / 'profile'}",
                                       f"--window-size={FIRST_VIEWPORT[0]},{FIRST_VIEWPORT[1]}",
                                       "--lang=" + language, "--blink-settings=" + pointer]:
            options.add_argument(switch)
        if frames_unlimited:
            options.add_argument("--disable-frame-rate-limit")
            options.add_argument("--disable-gpu-vsync")
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                                           options=options)
        except Exception:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise
        self.version = self.driver.capabilities["browserVersion"]
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(self.downloads)})
        if touch:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})

    def requests_seen(self):
        # Chromium's performance log carries its DevTools network events.
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls


class WebKit(WebDriverClassic):
    """WebKitGTK's MiniBrowser, which needs an X display: a private Xvfb of its own. Its
    language is its locale's (LANG, LC_ALL), which must be generated on the machine."""

    engine = "webkit"
    MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    LOCALES = {"en-US": "en_US.UTF-8", "ja": "ja_JP.UTF-8",  # generated by scripts/setup
               "C": "C.UTF-8"}  # without a language: WebKit then says "C"

    def __init__(self, language, frames_unlimited, touch):
        super().__init__(language, frames_unlimited, touch)
        from selenium import webdriver
        self.xvfb = None
        if touch:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise TouchUnavailable("WebKitGTK takes its pointer from the display's devices, and "
                                   "Xvfb has no touch screen")
        try:
            display = self.start_xvfb()
            locale = self.LOCALES[language]
            # Its downloads go to the user's download folder, named in the home's user-dirs.
            (self.folder / ".config").mkdir()
            (self.folder / ".config" / "user-dirs.dirs").write_text(
                f'XDG_DOWNLOAD_DIR="{self.downloads}"\n')
            environment = {"DISPLAY": display, "LANG": locale, "LC_ALL": locale,
                           "HOME": str(self.folder),
                           "XDG_CONFIG_HOME": str(self.folder / ".config")}
            saved = {name: os.environ.get(name) for name in [*environment, "LANGUAGE"]}
            os.environ.update(environment)
            os.environ.pop("LANGUAGE", None)
            try:
                options = webdriver.WebKitGTKOptions()
                options.binary_location = self.MINIBROWSER
                options.add_argument("--automation")
                with warnings.catch_warnings():  # Selenium's own outdated defaults
                    warnings.simplefilter("ignore", DeprecationWarning)
                    self.driver = webdriver.WebKitGTK(
                        executable_path="/usr/bin/WebKitWebDriver", options=options)
            finally:
                for name, value in saved.items():
                    if value is None:
                        os.environ.pop(name, None)
                    else:
                        os.environ[name] = value
            self.version = self.driver.capabilities["browserVersion"]
            self.driver.set_window_size(*FIRST_VIEWPORT)
        except Exception:
            self.stop_xvfb()
            shutil.rmtree(self.folder, ignore_errors=True)
            raise

    def start_xvfb(self):
        """Starts an Xvfb on a free display; its name, such as ":3"."""
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL,
            preexec_fn=end_with_this_process)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def stop_xvfb(self):
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()

    def requests_seen(self):
        return None  # WebDriver classic shows no network events, and WebKit has no log of them

    def quit(self):
        try:
            super().quit()
        finally:
            self.stop_xvfb()


class Firefox(Browser):
    """Firefox ESR started with its remote agent, spoken to in WebDriver BiDi over a websocket
    (python3-websocket)."""

    engine = "firefox"

    # A closed network: nothing Firefox starts may reach out on its own. Downloads go to the
    # browser's folder without asking.
    PREFS = {
        "app.update.disabledForTesting": True,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.page": 0,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.newtabpage.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "browser.safebrowsing.downloads.enabled": False,
        "browser.safebrowsing.blockedURIs.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "datareporting.healthreport.uploadEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "extensions.update.enabled": False,
        "extensions.getAddons.cache.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "network.dns.disablePrefetch": True,
        "network.prefetch-next": False,
        "network.http.speculative-parallel-limit": 0,
        "browser.download.folderList": 2,
        "browser.download.useDownloadDir": True,
        "browser.download.always_ask_before_handling_new_types": False,
        "browser.download.panel.shown": True,
    }

    def __init__(self, language, frames_unlimited, touch):
        super().__init__(language, frames_unlimited, touch)
        import websocket
        profile = self.folder / "profile"
        profile.mkdir()
        prefs = {**self.PREFS, "browser.download.dir": str(self.downloads),
                 "intl.accept_languages": language}
        if frames_unlimited:
            prefs["layout.frame_rate"] = 0  # as soon as possible
        # The pointers' capabilities as bits (1 coarse, 2 fine, 4 hover): a finger or a mouse.
        pointer = 1 if touch else 2 | 4
        prefs.update({"ui.primaryPointerCapabilities": pointer,
                      "ui.allPointerCapabilities": pointer})
        (profile / "user.js").write_text("".join(
            f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
            for name, value in prefs.items()))
        self.log = self.folder / "firefox.log"
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                ["firefox-esr", "--headless", "--no-remote", "--remote-debugging-port=0",
                 "--profile", str(profile)], stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=end_with_this_process)
        self.events = []
        self.next_id = 0
        try:
            # Firefox turns away a websocket that names an origin.
            self.socket = websocket.create_connection(self.bidi_address() + "/session",
                                                      suppress_origin=True, timeout=60)
            session = self.command("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": False}}})
            self.version = session["capabilities"]["browserVersion"]
            self.context = self.command("browsingContext.getTree",
                                        {"maxDepth": 0})["contexts"][0]["context"]
            self.command("session.subscribe", {"events": ["network.beforeRequestSent"]})
            self.set_viewport(*FIRST_VIEWPORT)
        except Exception:
            self.quit()
            shutil.rmtree(self.folder, ignore_errors=True)
            raise

    def bidi_address(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)",
                              self.log.read_text(errors="replace"))
            if found:
                return found.group(1)
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise RuntimeError("firefox-esr did not start its remote agent:\n" +
                           self.log.read_text(errors="replace"))

    def command(self, method, params):
        """Sends a BiDi command and returns its result; events meanwhile are kept in
        self.events."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message["type"] == "error":
                    raise RuntimeError(f"firefox: {method}: {message['error']}: "
                                       f"{message['message']}")
                return message["result"]
            if message.get("type") == "event":
                self.events.append(message)

    def navigate(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def call(self, function, argument):
        result = self.command("script.callFunction", {
            "functionDeclaration": function, "awaitPromise": True,
            "arguments": [{"type": "string", "value": argument}],
            "target": {"context": self.context}})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise ScriptError(details["text"])
        return result["result"]["value"]

    def set_viewport(self, width, height):
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height}})

    def screenshot(self):
        return base64.b64decode(self.command("browsingContext.captureScreenshot",
                                             {"context": self.context})["data"])

    def requests_seen(self):
        self.command("session.status", {})  # takes in the events sent until now
        urls = [event["params"]["request"]["url"] for event in self.events
                if event["method"] == "network.beforeRequestSent"]
        self.events.clear()
        return urls

    def quit(self):
        try:
            if getattr(self, "socket", None) is not None:
                self.command("browser.close", {})
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
