"""Driving the web page in headless Chromium (chromium-driver and python3-selenium), beside the
Linux program on piped keys: a server on 127.0.0.1 that records what is asked of it, a browser
with a fresh profile, keys by name for both programs, the page's screen as text and colours.

A test script defines functions case_NAME(work) and ends with run_cases(globals()):
  SCRIPT --list                      the names of its cases, one a line
  SCRIPT --case NAME PAGE [LINUX]    runs that case on the page (and the Linux program)
"""
import functools
import http.server
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

here = pathlib.Path(__file__).resolve().parent
repository = here.parent.parent
demo_save = repository / "examples" / "demo.sav"

# Keys by name, as the terminal tests name them: the bytes a terminal sends, and what the
# browser's keyboard sends. Any other word is typed as it is.
key_bytes = {
    "Enter": b"\r", "Esc": b"\x1b", "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C",
    "Left": b"\x1b[D", "Home": b"\x1b[H", "End": b"\x1b[F", "PgUp": b"\x1b[5~",
    "PgDn": b"\x1b[6~", "BSpace": b"\x7f", "F1": b"\x1bOP",
}
browser_keys = {
    "Enter": Keys.ENTER, "Esc": Keys.ESCAPE, "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN,
    "Right": Keys.ARROW_RIGHT, "Left": Keys.ARROW_LEFT, "Home": Keys.HOME, "End": Keys.END,
    "PgUp": Keys.PAGE_UP, "PgDn": Keys.PAGE_DOWN, "BSpace": Keys.BACKSPACE, "F1": Keys.F1,
}

# The palette as the page's style draws it: CSS rgb() by the program's colour numbers.
palette = [
    "rgb(0, 0, 0)", "rgb(0, 0, 170)", "rgb(0, 170, 0)", "rgb(0, 170, 170)", "rgb(170, 0, 0)",
    "rgb(170, 0, 170)", "rgb(170, 85, 0)", "rgb(170, 170, 170)", "rgb(85, 85, 85)",
    "rgb(85, 85, 255)", "rgb(85, 255, 85)", "rgb(85, 255, 255)", "rgb(255, 85, 85)",
    "rgb(255, 85, 255)", "rgb(255, 255, 85)", "rgb(255, 255, 255)",
]


def repeat(count, key):
    return [key] * count


class Failed(Exception):
    pass


class Checks:
    """Named assertions: each is printed; the case fails if any did."""

    def __init__(self):
        self.passes = 0
        self.failures = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passes += 1
            print(f"ok   {name}")
        else:
            self.failures += 1
            print(f"FAIL {name}" + (f"\n  {detail}" if detail else ""))
        return ok


class RecordingServer:
    """Serves a folder on 127.0.0.1 and keeps the path of every request."""

    def __init__(self, folder):
        self.requests = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *arguments, **options):
                super().__init__(*arguments, directory=str(folder), **options)

            def do_GET(self):
                server.requests.append(self.path)
                super().do_GET()

            def log_message(self, *arguments):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/{name}"

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Page:
    """The page in a fresh headless Chromium, its viewport set, downloads into a folder."""

    def __init__(self, work, width=1280, height=800, touch=False):
        self.work = work
        self.downloads = work / "downloads"
        self.downloads.mkdir(exist_ok=True)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={work / 'profile'}", f"--window-size={width},{height}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        for flag in flags:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(self.downloads))
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=1, mobile=touch)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # Counts of timers and animation frames the page asks for, from before its first script.
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source="""
            window.questmoorAsked = {timers: 0, frames: 0};
            for (const name of ['setTimeout', 'setInterval']) {
              const original = window[name];
              window[name] = function (...a) { window.questmoorAsked.timers++; return original.apply(this, a); };
            }
            const frame = window.requestAnimationFrame;
            window.requestAnimationFrame = function (...a) { window.questmoorAsked.frames++; return frame.apply(this, a); };
            // Whether the page kept a key from the browser (run after the page's own listeners).
            window.questmoorPrevented = [];
            window.addEventListener('keydown', (e) => window.questmoorPrevented.push([e.key, e.defaultPrevented]));
        """)

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def open(self, url):
        self.driver.get(url)
        self.wait_idle()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script, *arguments):
        """Runs an async function body; its returned value comes back."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "(async () => {" + script + "})(...arguments).then(done, (e) => done('error: ' + e));",
            *arguments)

    def wait_idle(self, seconds=10):
        """Until the editor waits for a key with none queued (each key given has been taken)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js("return typeof questmoorPage !== 'undefined' && questmoorPage.waitingForKey()"):
                return
            time.sleep(0.02)
        raise Failed("the editor did not come to wait for a key:\n" + self.text())

    def wait_until(self, condition, seconds=5):
        """Until a script's condition holds (the page's answer to a resize comes as an event),
        or the deadline passes; gives whether it held."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js("return " + condition):
                return True
            time.sleep(0.02)
        return False

    def keys(self, *words, idle=True):
        """Keys by name through the browser's keyboard, to the screen (which has the focus)."""
        actions = ActionChains(self.driver)
        for word in words:
            actions.send_keys(browser_keys.get(word, word))
        actions.perform()
        if idle:
            self.wait_idle()

    def tap(self, selector):
        """A finger on an element and off again: the touch events a phone sends."""
        x, y = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def rows(self):
        """The 25 rows of the screen as text, trailing blanks dropped."""
        return self.js("return [...document.getElementById('screen').children]"
                       ".filter((r) => r.tagName === 'SPAN').map((r) => r.textContent.replace(/\\s+$/, ''))")

    def text(self):
        return "\n".join(self.rows()) + "\n"

    def cells(self):
        """Every cell as [text, computed colour]: the screen as the player sees it (a blank has
        no colour to see)."""
        return self.js("return [...document.getElementById('screen').children].filter((r) => r.tagName === 'SPAN')"
                       ".map((r) => [...r.children].map((c) => [c.textContent,"
                       " c.textContent.trim() === '' ? null : getComputedStyle(c).color]))")

    def cell_box(self, row, column):
        return self.js("const c = document.getElementById('screen').children[arguments[0] - 1]"
                       ".children[arguments[1] - 1].getBoundingClientRect(); return [c.left, c.top, c.width];",
                       row, column)

    def give_file(self, path):
        """A file given through the page's file input, as the Open button does without handles."""
        self.driver.find_element(By.ID, "picker").send_keys(str(path))
        deadline = time.monotonic() + 5
        while not self.js("return questmoorPage.hasFile(arguments[0])", path.name):
            if time.monotonic() > deadline:
                raise Failed(f"the page did not take {path.name}")
            time.sleep(0.02)
        self.js("document.getElementById('screen').focus()")

    def download(self, name, seconds=10):
        """The bytes of a finished download of that name."""
        target = self.downloads / name
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if target.exists() and not list(self.downloads.glob("*.crdownload")):
                return target.read_bytes()
            time.sleep(0.05)
        raise Failed(f"no download of {name}: {list(self.downloads.iterdir())}")

    def requests(self):
        """The URL of every request the page made since the last call (the DevTools log)."""
        urls = []
        import json
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                # The browser's own new-tab page before the test's navigation; the page's
                # embedded program (a data: URL) and its downloads (blob:) are no network.
                if not url.startswith(("chrome://", "data:", "blob:")):
                    urls.append(url)
        return urls

    def console_errors(self):
        """What the page wrote to the browser's console as errors (a refused script, a failure)."""
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def screenshot(self, name):
        folder = pathlib.Path(os.environ.get("QUESTMOOR_SCREENSHOTS", self.work))
        folder.mkdir(parents=True, exist_ok=True)
        self.driver.save_screenshot(str(folder / name))
        return folder / name

    def close(self):
        self.driver.quit()

    # A case holds its page in a with block: the browser goes whatever the case does.
    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def linux_run(binary, work, words, save_name="demo.sav", fixture=demo_save):
    """The Linux program on the same keys, piped, in a folder of its own holding the fixture:
    its last screen (25 rows of text) and the save file's bytes afterwards."""
    folder = pathlib.Path(tempfile.mkdtemp(dir=work, prefix="linux."))
    shutil.copyfile(fixture, folder / save_name)
    data = b"".join(key_bytes.get(word, word.encode()) for word in words)
    run = subprocess.run([binary], input=data, cwd=folder, capture_output=True, timeout=30)
    return run.stdout.decode(), (folder / save_name).read_bytes(), run.returncode


end_of_keys = "Input past end of file"


def screens_agree(web_rows, linux_screen):
    """The page's rows against the Linux program's last screen for the same keys. When its keys
    ran out the Linux program wrote its report over the screen it was waiting on: the columns
    under that report are the one part not compared."""
    linux_rows = (linux_screen.split("\n") + [""] * 25)[:25]
    web_rows = (list(web_rows) + [""] * 25)[:25]
    for i in range(24, -1, -1):
        if linux_rows[i].startswith(end_of_keys):
            cut = len(end_of_keys)
            linux_rows[i] = linux_rows[i][cut:]
            web_rows[i] = web_rows[i][cut:]
            break
    return [row.rstrip() for row in web_rows] == [row.rstrip() for row in linux_rows]


def run_cases(cases):
    names = sorted(name[len("case_"):] for name in cases if name.startswith("case_"))
    if len(sys.argv) >= 2 and sys.argv[1] == "--list":
        print("\n".join(names))
        return 0
    if len(sys.argv) < 4 or sys.argv[1] != "--case" or sys.argv[2] not in names:
        print(f"usage: {sys.argv[0]} --list | --case NAME PAGE [LINUX-BINARY]", file=sys.stderr)
        return 2
    name, page = sys.argv[2], pathlib.Path(sys.argv[3]).resolve()
    linux = str(pathlib.Path(sys.argv[4]).resolve()) if len(sys.argv) > 4 else None
    work = pathlib.Path(tempfile.mkdtemp(prefix="questmoor-web."))
    served = work / "served"
    served.mkdir()
    shutil.copyfile(page, served / page.name)
    server = RecordingServer(served)
    checks = Checks()
    try:
        cases["case_" + name](checks, work, server, page.name, linux)
    except Failed as failure:
        checks.check("the case ran to its end", False, str(failure))
    finally:
        server.stop()
        if not os.environ.get("QUESTMOOR_KEEP_WORK"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"kept {work}")
    print(f"{checks.passes} passed, {checks.failures} failed")
    return 0 if checks.failures == 0 and checks.passes > 0 else 1
