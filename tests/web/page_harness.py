"""Driving the web page in the three browser engines beside the Linux program on piped keys:
headless Chromium (chromium-driver and python3-selenium), Firefox ESR over WebDriver BiDi
(puppeteer-core in node, firefox_bridge.mjs) and WebKitGTK's MiniBrowser under Xvfb
(webkit2gtk-driver and selenium); a server on 127.0.0.1 that records what is asked of it, a
browser with a fresh profile for each page, keys by name for both programs, the page's screen as
text and colours.

A test script defines functions case_NAME(checks, work, server, page_name, linux) (marked with
only(ENGINE, ...) where it applies to some engines) and ends with run_cases(globals()):
  SCRIPT --list                             ENGINE.NAME of each case in each engine, one a line
  SCRIPT --case ENGINE.NAME PAGE [LINUX]    runs that case on the page (and the Linux program)
"""
import faulthandler
import fcntl
import http.server
import json
import math
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.options import ArgOptions
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.remote.remote_connection import RemoteConnection

here = pathlib.Path(__file__).resolve().parent
repository = here.parent.parent
demo_save = repository / "examples" / "demo.sav"

# Keys by name, as the terminal tests name them: the bytes a terminal sends, and what the
# browser's keyboard sends. Any other word is typed as it is.
key_bytes = {
    "Enter": b"\r", "Esc": b"\x1b", "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C",
    "Left": b"\x1b[D", "Home": b"\x1b[H", "End": b"\x1b[F", "PgUp": b"\x1b[5~",
    "PgDn": b"\x1b[6~", "BSpace": b"\x7f", "F1": b"\x1bOP", "F5": b"\x1b[15~",
}
browser_keys = {
    "Enter": Keys.ENTER, "Esc": Keys.ESCAPE, "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN,
    "Right": Keys.ARROW_RIGHT, "Left": Keys.ARROW_LEFT, "Home": Keys.HOME, "End": Keys.END,
    "PgUp": Keys.PAGE_UP, "PgDn": Keys.PAGE_DOWN, "BSpace": Keys.BACKSPACE, "F1": Keys.F1,
    "Tab": Keys.TAB, "Space": Keys.SPACE,
    **{f"F{n}": getattr(Keys, f"F{n}") for n in range(2, 13)},
}
# A key with modifiers is named "Alt+d", "Control+v".
selenium_modifiers = {"Alt": Keys.ALT, "Control": Keys.CONTROL, "Shift": Keys.SHIFT}


class WebKitOptions(ArgOptions):
    """MiniBrowser's capabilities: its browser name alone (WebKitWebDriver refuses selenium's
    old "version" and "platform")."""

    @property
    def default_capabilities(self):
        return {"browserName": "MiniBrowser"}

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


# Watches what the page's own code is given to run, from before its first script: timers and
# animation frames asked for and run, event listeners called, messages; and what it reports as
# errors (a refused script, an exception, console.error). Put at the head of the page the tests
# serve, so that every engine has it (WebKit's driver has no script to run before a page's own).
instrumentation = """<script>
(() => {
  const ran = window.questmoorRan = {timers: 0, timerRuns: 0, frames: 0, frameRuns: 0, listenerRuns: 0,
                                     messages: 0};
  const errors = window.questmoorErrors = [];
  for (const name of ['setTimeout', 'setInterval']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      // WebKit's driver times each script it runs with a timer of its own: not the page's.
      if (String(new Error().stack).includes('evaluateJavaScriptFunction@')) return original.call(this, callback, ...rest);
      ran.timers++;
      const wrapped = typeof callback === 'function' ? function (...a) { ran.timerRuns++; return callback.apply(this, a); } : callback;
      return original.call(this, wrapped, ...rest);
    };
  }
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    ran.frames++;
    return frame.call(this, (time) => { ran.frameRuns++; return callback(time); });
  };
  // Every listener the page adds counts its calls (a key, a file, a resize, a message).
  const listeners = new WeakMap();
  const add = EventTarget.prototype.addEventListener;
  const remove = EventTarget.prototype.removeEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (typeof listener !== 'function') return add.call(this, type, listener, options);
    if (!listeners.has(listener)) {
      listeners.set(listener, function (...a) {
        ran.listenerRuns++;
        if (type === 'message') ran.messages++;
        return listener.apply(this, a);
      });
    }
    return add.call(this, type, listeners.get(listener), options);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, options) {
    return remove.call(this, type, listeners.get(listener) ?? listener, options);
  };
  // Whether the page kept a key from the browser (run after the page's own listeners).
  window.questmoorPrevented = [];
  add.call(window, 'keydown', (e) => window.questmoorPrevented.push([e.key, e.defaultPrevented]));
  add.call(window, 'error', (e) => errors.push('error: ' + e.message));
  add.call(document, 'securitypolicyviolation', (e) => errors.push('refused by the policy: ' + e.violatedDirective));
  const consoleError = console.error;
  console.error = function (...a) { errors.push('console: ' + a.join(' ')); return consoleError.apply(this, a); };
})();
</script>
"""


def instrumented(page_text):
    head = page_text.index("<head>") + len("<head>")
    return page_text[:head] + "\n" + instrumentation + page_text[head:]


def served_with_script_first(work, page_name, source, name):
    """The page as served, under another name, with a script at the head of it that runs before
    the page's own: for an engine whose driver cannot run one first (WebKit). Gives the name."""
    served = work / "served"
    text = (served / page_name).read_text(encoding="utf-8")
    head = text.index("<head>") + len("<head>")
    (served / name).write_text(text[:head] + "\n<script>\n" + source + "\n</script>" + text[head:], encoding="utf-8")
    return name


# The screen's cells as the page lays them out, for the scripts that read them: each row of the
# screen is an element whose child nodes are its cells, one node a cell: an element, or a text
# node where the cell is in the screen's own colour with nothing else to show.
cell_script = r"""
const screenRows = () => [...document.getElementById('screen').children].filter((r) => r.tagName === 'SPAN');
const cellNode = (row, column) => screenRows()[row - 1].childNodes[column - 1];
const shownBy = (node) => node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
function cellRect(row, column) {
  const node = cellNode(row, column);
  if (node.nodeType === Node.ELEMENT_NODE) return node.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(node);
  return range.getBoundingClientRect();
}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Page:
    """The page in a fresh browser of one engine, its viewport set, downloads into a folder.
    The engines' classes below differ only in how they drive the browser; every case speaks to
    this one."""

    engine = None
    touch_capable = False  # can the engine be a touch screen for the page

    def __init__(self, work, width=1280, height=800, touch=False):
        self.work = work
        self.downloads = work / "downloads"
        self.downloads.mkdir(exist_ok=True)
        self.width, self.height, self.touch = width, height, touch

    def open(self, url):
        self.navigate(url)
        self.wait_idle()

    def wait_idle(self, seconds=15):
        """Until the editor waits for a key with none queued (each key given has been taken)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js("return typeof questmoorPage !== 'undefined' && questmoorPage.waitingForKey()"):
                return
            time.sleep(0.02)
        raise Failed("the editor did not come to wait for a key:\n" + self.text())

    def start_again(self):
        """"Start again" pressed, as a person presses it: once the run has ended and the button
        is laid out and painted where it stays (a click worked out on a layout the page is about
        to change, after a resize, lands beside the button). The click's event can reach the page
        after the driver returns (WebKit), while the run that ended still counts as idle: the
        new run is waited for by its own start."""
        if not self.wait_until("!questmoorPage.running() && !document.getElementById('again-row').hidden",
                               seconds=15):
            raise Failed("the run did not end with Start again shown:\n" + self.text())
        self.wait_rendered()
        self.click("#again")
        if not self.wait_until("questmoorPage.running()", seconds=15):
            raise Failed("Start again started no run:\n" + self.text())
        self.wait_idle()

    def wait_until(self, condition, seconds=5):
        """Until a script's condition holds (the page's answer to a resize comes as an event),
        or the deadline passes; gives whether it held."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js("return " + condition):
                return True
            time.sleep(0.02)
        return False

    def wait_rendered(self):
        """Until the page has rendered a frame after the one being made now: the window's new size
        has then reached the page's resize observer, and the fit it makes has run."""
        result = self.js_async("await new Promise((rendered) => requestAnimationFrame(() => requestAnimationFrame(rendered)));"
                               "return 'ok';")
        if result != "ok":
            raise Failed(f"the page rendered no frame: {result}")

    def keys(self, *words, idle=True):
        """Keys by name through the browser's keyboard, to the element with the focus."""
        self.send_keys(words)
        if idle:
            self.wait_idle()

    # The zooms a case can set (set_zoom): any in an engine whose driver emulates it.
    zoom_levels = (1, 2, 4)

    def device_pixels_per_css_pixel(self):
        """How many of the screen's pixels a CSS pixel takes, zoom included."""
        return self.js("return devicePixelRatio")

    def focus_window(self):
        """The browser's window given the focus, as a player's window has it: whether it has it
        (headless Chromium's has it from the start)."""
        return self.js("return document.hasFocus()")

    def center(self, selector):
        return self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)

    def type_on_device(self, text):
        """What a phone's own keyboard gives the focused answer field: text put in as input, no
        key codes (as Chromium's Input.insertText and puppeteer's sendCharacter do)."""
        self.js("document.execCommand('insertText', false, arguments[0])", text)
        self.wait_idle()

    def insert_text(self, text):
        """Text a device's keyboard puts into the focused field without composing it (a word
        taken from its suggestions, a full stop)."""
        self.js("document.execCommand('insertText', false, arguments[0])", text)
        self.wait_idle()

    def compose(self, steps, commit):
        """A phone's composing keyboard in the focused field, for an engine whose driver has no
        input method: the event sequence such a keyboard gives, in Chromium's order and with its
        data. compositionstart; at each step the whole word so far as compositionupdate, then
        beforeinput and input (insertCompositionText, isComposing), the field holding the word;
        the same for the word committed, then compositionend with it."""
        self.js("""
            const [steps, commit] = arguments;
            const field = document.activeElement;
            const before = field.value;
            const options = {bubbles: true, composed: true};
            field.dispatchEvent(new CompositionEvent('compositionstart', {...options, cancelable: true, data: ''}));
            for (const word of [...steps, commit]) {
              field.dispatchEvent(new CompositionEvent('compositionupdate', {...options, cancelable: true, data: word}));
              const typing = {...options, inputType: 'insertCompositionText', data: word, isComposing: true};
              field.dispatchEvent(new InputEvent('beforeinput', typing));
              field.value = before + word;
              field.dispatchEvent(new InputEvent('input', typing));
            }
            field.dispatchEvent(new CompositionEvent('compositionend', {...options, cancelable: true, data: commit}));""",
                steps, commit)
        self.wait_idle()

    def device_delete(self):
        """The delete key of a phone's own keyboard in the focused field, for an engine whose
        driver has none: what such a keyboard gives, a keydown of no key (Unidentified, key code
        229), a cancelable beforeinput deleteContentBackward (also on an empty field, where no
        input follows), and a keyup."""
        self.js("""
            const field = document.activeElement;
            const key = (type) => {
              const event = new KeyboardEvent(type, {key: 'Unidentified', bubbles: true, cancelable: true, composed: true});
              Object.defineProperty(event, 'keyCode', {value: 229});
              Object.defineProperty(event, 'which', {value: 229});
              return event;
            };
            field.dispatchEvent(key('keydown'));
            const deleting = new InputEvent('beforeinput', {inputType: 'deleteContentBackward', bubbles: true,
                                                            cancelable: true, composed: true});
            if (field.dispatchEvent(deleting) && field.selectionStart > 0) {
              field.setRangeText('', field.selectionStart - 1, field.selectionStart, 'end');
              field.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward', bubbles: true, composed: true}));
            }
            field.dispatchEvent(key('keyup'));""")
        self.wait_idle()

    def put_on_clipboard(self, text):
        """Text on the system's clipboard, written by the page's clipboard interface (the engine
        lets a page write it after a key or a tap)."""
        result = self.js_async("await navigator.clipboard.writeText(arguments[0]); return 'ok';", text)
        if result != "ok":
            raise Failed(f"the clipboard took nothing: {result}")

    def rows(self):
        """The 25 rows of the screen as text, trailing blanks dropped."""
        return self.js("return [...document.getElementById('screen').children]"
                       ".filter((r) => r.tagName === 'SPAN').map((r) => r.textContent.replace(/\\s+$/, ''))")

    def text(self):
        return "\n".join(self.rows()) + "\n"

    def cells(self):
        """Every cell as [text, computed colour]: the screen as the player sees it (a blank has
        no colour to see)."""
        return self.js(cell_script + "return screenRows().map((r) => [...r.childNodes].map((c) => [c.textContent,"
                       " c.textContent.trim() === '' ? null : getComputedStyle(shownBy(c)).color]))")

    def cell_box(self, row, column):
        return self.cell_boxes([(row, column)])[0]

    def cell_boxes(self, places):
        """[left, top, width] of each (row, column) from 1, all read from one layout: a fit the
        page makes between two reads (a resize observed late) cannot mix two sizes."""
        return self.js(cell_script + "return arguments[0].map(([row, column]) => {"
                       " const c = cellRect(row, column); return [c.left, c.top, c.width]; });",
                       [list(place) for place in places])

    def cells_seen(self, places):
        """For each (row, column) from 1: its box [left, top, right, bottom] and whether the
        point at its middle shows that cell (not cut off, not under something else)."""
        return self.js(cell_script +
                       "return arguments[0].map(([row, column]) => { const cell = cellNode(row, column);"
                       " const r = cellRect(row, column);"
                       " const at = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);"
                       " const shown = cell.nodeType === Node.ELEMENT_NODE ? at === cell || cell.contains(at)"
                       " : at === cell.parentElement;"
                       " return [[r.left, r.top, r.right, r.bottom], shown]; })",
                       [list(place) for place in places])

    def click_cell(self, row, column):
        """A mouse click on the middle of a cell."""
        left, top, width = self.cell_box(row, column)
        height = self.js(cell_script + "return cellRect(arguments[0], arguments[1]).height;", row, column)
        self.click_at(left + width / 2, top + height / 2)

    def give_file(self, path):
        """A file given through the page's file input, as the Open button does without handles.
        The focus is where the page leaves it, as for a player."""
        self.upload("#picker", path)
        deadline = time.monotonic() + 5
        while not self.js("return questmoorPage.hasFile(arguments[0])", path.name):
            if time.monotonic() > deadline:
                raise Failed(f"the page did not take {path.name}")
            time.sleep(0.02)

    def download(self, name, seconds=10):
        """The bytes of a finished download of that name."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            target = self.download_folder() / name  # WebKit's folder is known once a file is in it
            partial = [p for p in self.download_folder().iterdir() if p.suffix in (".crdownload", ".part", ".download")]
            if target.exists() and not partial and target.stat().st_size > 0:
                return target.read_bytes()
            time.sleep(0.05)
        raise Failed(f"no download of {name}: {list(self.download_folder().iterdir())}")

    def download_folder(self):
        return self.downloads

    def downloaded(self):
        return sorted(p.name for p in self.download_folder().iterdir() if p.is_file())

    def forget_downloads(self):
        """The downloads folder emptied, so that the next download of a name gets that name."""
        for path in self.download_folder().iterdir():
            if path.is_file():
                path.unlink()

    def requests(self):
        """The URL of every resource the page asked for, as the page's own timing entries list
        them (the engines' drivers have no common network log)."""
        return self.js("return [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]"
                       ".filter((u) => !u.startsWith('data:') && !u.startsWith('blob:'))")

    def console_errors(self):
        """What the page reported as errors: a refused script or resource, an exception, a line
        written with console.error."""
        return self.js("return window.questmoorErrors || ['the page was served without its watcher']")

    def screenshot(self, name):
        folder = pathlib.Path(os.environ.get("QUESTMOOR_SCREENSHOTS", self.work))
        folder.mkdir(parents=True, exist_ok=True)
        self.save_screenshot(str(folder / name))
        return folder / name

    # A case holds its page in a with block: the browser goes whatever the case does.
    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class SeleniumPage(Page):
    """Chromium and WebKit: a WebDriver of the W3C protocol through Debian's selenium."""

    def navigate(self, url):
        self.driver.get(url)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script, *arguments):
        """Runs an async function body; its returned value comes back."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "(async function () {" + script + "}).apply(null, [...arguments].slice(0, -1))"
            ".then(done, (e) => done('error: ' + e));",
            *arguments)

    def send_keys(self, words):
        actions = ActionChains(self.driver)
        for word in words:
            if len(word) > 1 and "+" in word:
                *modifiers, key = word.split("+")
                for modifier in modifiers:
                    actions.key_down(selenium_modifiers[modifier])
                actions.send_keys(browser_keys.get(key, key))
                for modifier in reversed(modifiers):
                    actions.key_up(selenium_modifiers[modifier])
            else:
                actions.send_keys(browser_keys.get(word, word))
        actions.perform()

    def upload(self, selector, path):
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(str(path))

    def click(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).click()

    def click_at(self, x, y):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.click()
        actions.perform()

    def save_screenshot(self, path):
        self.driver.save_screenshot(path)

    def close(self):
        self.driver.quit()


class ChromiumPage(SeleniumPage):
    """Headless Chromium through chromium-driver; its DevTools protocol sets the viewport, the
    touch screen and the downloads."""

    engine = "chromium"
    touch_capable = True

    def __init__(self, work, width=1280, height=800, touch=False, user_agent=None, windowed=False):
        super().__init__(work, width, height, touch)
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
        self.set_viewport(width, height)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if user_agent:
            self.cdp("Emulation.setUserAgentOverride", userAgent=user_agent)

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def insert_text(self, text):
        self.cdp("Input.insertText", text=text)
        self.wait_idle()

    def compose(self, steps, commit):
        """The browser's own input method: the word composed step by step, then committed."""
        for word in steps:
            self.cdp("Input.imeSetComposition", text=word, selectionStart=len(word), selectionEnd=len(word))
        self.cdp("Input.insertText", text=commit)
        self.wait_idle()

    def device_delete(self):
        """A key event of no key code (229) that carries only the editing command."""
        self.cdp("Input.dispatchKeyEvent", type="rawKeyDown", key="Unidentified", windowsVirtualKeyCode=229,
                 commands=["deleteBackward"])
        self.cdp("Input.dispatchKeyEvent", type="keyUp", key="Unidentified", windowsVirtualKeyCode=229)
        self.wait_idle()

    def put_on_clipboard(self, text):
        self.cdp("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        super().put_on_clipboard(text)

    def set_viewport(self, width, height):
        self.width, self.height = width, height
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=1, mobile=self.touch)

    def set_zoom(self, zoom):
        """Browser zoom as the page sees it: the window keeps its device pixels, its CSS pixels
        shrink by the zoom and the pixel ratio grows by it."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=int(self.width / zoom), height=int(self.height / zoom),
                 deviceScaleFactor=zoom, mobile=self.touch)
        self.wait_until(f"devicePixelRatio === {zoom} && innerWidth === {int(self.width / zoom)}")

    def set_density(self, ratio):
        """A screen of that many device pixels to a CSS pixel, the window's CSS size kept."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                 deviceScaleFactor=ratio, mobile=self.touch)
        self.wait_until(f"devicePixelRatio === {ratio}")

    def before_load(self, source):
        """A script run in every document before the page's own."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=source)

    def tap(self, selector):
        """A finger on an element and off again: the touch events a phone sends."""
        self.tap_at(*self.center(selector))

    def tap_at(self, x, y):
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def hold(self, x, y, seconds):
        """A finger put down, held still for the seconds and lifted: a long press."""
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(seconds)
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def swipe(self, x, from_y, to_y):
        """A finger put down, moved up or down in steps and lifted."""
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": from_y}])
        for step in range(1, 6):
            y = from_y + (to_y - from_y) * step / 5
            self.cdp("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def leave(self, url, seconds=4):
        """The page sent away to another address, as a link would: "asked" when the browser
        asked first whether to leave, "left" when it went without asking, "stayed" when neither
        came within the time. chromedriver answers that question itself (it accepts it, and the
        page goes): the question is seen in the DevTools log."""
        self.driver.get_log("performance")  # what came before
        start = self.driver.current_url
        # From a task of its own: the driver's script has returned before the question comes.
        self.driver.execute_script("setTimeout(() => { location.href = arguments[0]; }, 0)", url)
        deadline = time.monotonic() + seconds
        gone = False
        while time.monotonic() < deadline:
            for entry in self.driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                if message["method"] == "Page.javascriptDialogOpening" and message["params"]["type"] == "beforeunload":
                    return "asked"
            if gone:
                return "left"
            gone = self.driver.current_url != start  # the log is read once more after that
            time.sleep(0.05)
        return "stayed"

    def requests(self):
        """Every URL the browser asked for since the last call (its DevTools log): stronger
        than the page's own list, which leaves out what was refused."""
        urls = []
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
        return super().console_errors() + [entry["message"] for entry in self.driver.get_log("browser")
                                           if entry["level"] == "SEVERE"]


class OwnXServer:
    """A browser in an X server of the page's own (Xvfb), with xdotool to give its window the
    focus and type the browser's own keys into it (its zoom), as a player does."""

    window_name = None  # the X window's name, a regular expression for xdotool

    def start_x_server(self):
        """An X server of this page's own, on a display number it holds a lock on (Xvfb's own
        choice of a free number, -displayfd, failed when several started at once)."""
        for number in range(200, 600):
            lock = open(f"/tmp/questmoor-xvfb-{number}.lock", "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                continue
            if os.path.exists(f"/tmp/.X{number}-lock"):
                lock.close()
                continue
            server = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "2600x1700x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=open(self.work / "xvfb.log", "ab"), start_new_session=True)
            if self.x_server_ready(server, number):
                self.processes.append(server)
                self.x_lock = lock  # held while the page lives
                return str(number)
            self.end_group(server)
            lock.close()
        raise Failed("no display number was free for Xvfb")

    @staticmethod
    def x_server_ready(server, number, seconds=20):
        """Whether the server takes connections on its socket before it ends or the time is up."""
        deadline = time.monotonic() + seconds
        while server.poll() is None and time.monotonic() < deadline:
            with socket.socket(socket.AF_UNIX) as probe:
                if probe.connect_ex(f"/tmp/.X11-unix/X{number}") == 0:
                    return True
            time.sleep(0.02)
        return False

    @staticmethod
    def end_group(process):
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        except ProcessLookupError:
            pass

    def stop_processes(self):
        for process in reversed(self.processes):
            self.end_group(process)

    def x_window(self):
        """The browser's window in its X server, and the environment that reaches that server."""
        environment = dict(os.environ, DISPLAY=":" + self.display)
        window = subprocess.run(["xdotool", "search", "--name", self.window_name], env=environment,
                                capture_output=True, text=True, check=True).stdout.split()[-1]
        return window, environment

    def zoom_keys(self, steps):
        """The browser's own zoom keys typed into its window, Ctrl+plus or Ctrl+minus, until it is
        that many steps from 100 %."""
        window, environment = self.x_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, check=True)
        while self.zoom_steps != steps:
            key = "ctrl+plus" if steps > self.zoom_steps else "ctrl+minus"
            before = self.js("return innerWidth")
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=environment, check=True)
            if not self.wait_until(f"innerWidth !== {before}"):
                raise Failed(f"the browser did not zoom on {key}")
            self.zoom_steps += 1 if key == "ctrl+plus" else -1


class WebKitPage(OwnXServer, SeleniumPage):
    """WebKitGTK's MiniBrowser through webkit2gtk-driver, in an X server of its own (Xvfb): it
    has no headless mode, no touch screen to emulate and no log to read; its window is no
    narrower than 447 pixels, and it downloads into $HOME without asking."""

    engine = "webkit"
    narrowest = 447
    minibrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    window_name = "^\\[Automation\\]"

    def __init__(self, work, width=1280, height=800, touch=False, user_agent=None, windowed=True):
        super().__init__(work, width, height, touch)
        self.processes = []
        display = self.display = self.start_x_server()
        self.zoom_steps = 0
        self.home = work / "home"
        self.home.mkdir(exist_ok=True)
        environment = dict(os.environ, DISPLAY=":" + display, HOME=str(self.home),
                           XDG_DOWNLOAD_DIR=str(self.downloads), XDG_CONFIG_HOME=str(work / "config"),
                           XDG_DATA_HOME=str(work / "data"), XDG_CACHE_HOME=str(work / "cache"))
        options = WebKitOptions()
        arguments = ["--automation"] + ([f"--user-agent={user_agent}"] if user_agent else [])
        options.set_capability("webkitgtk:browserOptions", {"binary": self.minibrowser, "args": arguments})
        # A driver that does not start its browser within its time is ended and started again,
        # on a new port (two drivers started at once can pick the same one).
        log = open(work / "webkit-driver.log", "ab")
        for attempt in range(3):
            port = free_port()
            # In a process group of its own with the browser it starts, which goes with it.
            driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=environment,
                                      stdout=log, stderr=log, start_new_session=True)
            try:
                self.driver = self.session(port, options, driver)
                self.processes.insert(1, driver)
                break
            except Exception as error:
                self.end_group(driver)
                if attempt == 2:
                    x_state = "running" if self.processes[0].poll() is None else f"ended {self.processes[0].returncode}"
                    self.stop_processes()
                    raise Failed(f"WebKitWebDriver did not start MiniBrowser on :{display} (its X server {x_state}): {error}\n"
                                 + (self.work / "xvfb.log").read_text(errors="replace")[-600:])
        self.set_viewport(width, height)

    @staticmethod
    def session(port, options, driver):
        deadline = time.monotonic() + 10
        while True:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", port)) == 0:
                    break
            if driver.poll() is not None or time.monotonic() > deadline:
                raise Failed("the driver did not listen")
            time.sleep(0.05)
        RemoteConnection.set_timeout(30)
        try:
            return webdriver.Remote(f"http://127.0.0.1:{port}", options=options,
                                    file_detector=UselessFileDetector())
        finally:
            RemoteConnection.set_timeout(socket._GLOBAL_DEFAULT_TIMEOUT)

    def set_viewport(self, width, height):
        """The window sized so that its page is width by height: the window's own bars (what
        its outer size has beyond its inner one, read at one moment, so that a page still
        answering an earlier resize cannot skew it) are added, and the page is waited for."""
        self.width, self.height = width, height
        bars = self.bars = self.js("return [outerWidth - innerWidth, outerHeight - innerHeight]")
        self.driver.set_window_rect(width=width + bars[0], height=height + bars[1])
        if not self.wait_until(f"innerWidth === {width} && innerHeight === {height}"):
            raise Failed(f"the window did not take the size {width}x{height}: "
                         + str(self.js("return [outerWidth, outerHeight, innerWidth, innerHeight]")))

    def download(self, name, seconds=10):
        """As Page.download. MiniBrowser lists each download in a bar under the page, which
        takes from the page's height: the window is made taller by as much, so that the page
        keeps the size the case gave it (a page squeezed a little more by each save refits,
        and moves what a click was aimed at)."""
        data = super().download(name, seconds)
        # The bar's row for this download comes after the file is complete: waited for, so that
        # the window is not sized while the row still takes its room.
        self.wait_until(f"outerHeight - innerHeight > {self.bars[1]}", seconds=5)
        self.set_viewport(self.width, self.height)
        return data

    # WebKit's driver runs no script before a page's own (no before_load): a case serves the page
    # with its script at the head instead (served_with_script_first).

    def put_on_clipboard(self, text):
        """WebKit lets no script write the clipboard unasked: the text is copied as a person
        copies it, selected in a field of its own and Ctrl-C; the focus goes back where it was."""
        self.js("const field = document.createElement('textarea');"
                "field.id = 'questmoor-copied'; field.value = arguments[0];"
                "window.questmoorFocusBefore = document.activeElement;"
                "document.body.append(field); field.focus(); field.select();", text)
        self.send_keys(["Control+c"])
        self.js("document.getElementById('questmoor-copied').remove(); questmoorFocusBefore.focus();")

    # MiniBrowser's own zoom steps: each Ctrl+plus multiplies by 1.2.
    zoom_step = 1.2
    zoom_levels = (1, 1.2 ** 2, 1.2 ** 4)

    def set_zoom(self, zoom):
        """Real zoom: MiniBrowser's Ctrl+plus and Ctrl+minus typed into its window in the X server
        (its driver has no zoom of its own). WebKit keeps devicePixelRatio at a zoom, as Safari
        does: the page sees only its CSS pixels shrink."""
        self.zoom_keys(round(math.log(zoom) / math.log(self.zoom_step)))

    def focus_window(self):
        """The X focus on the browser's window (there is no window manager to give it), as a
        player's window has it: without it the focused element matches no :focus."""
        window, environment = self.x_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, check=True)
        return self.wait_until("document.hasFocus()")

    def device_pixels_per_css_pixel(self):
        # The window keeps its size in the screen's pixels while its CSS pixels shrink.
        return self.js("return devicePixelRatio * arguments[0] / innerWidth", self.width)

    def download_folder(self):
        # Where MiniBrowser puts a download that nobody was asked about.
        for folder in (self.downloads, self.home / "Downloads", self.home):
            if folder.is_dir() and any(p.is_file() for p in folder.iterdir()):
                return folder
        return self.downloads

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.stop_processes()


class FirefoxPage(OwnXServer, Page):
    """Debian's firefox-esr over WebDriver BiDi, driven by puppeteer-core in node
    (firefox_bridge.mjs), headless; a touch screen by its preferences; a sound server of its
    own to play to. Windowed, it has a window in an X server of its own instead, whose own zoom
    keys work (headless, nothing takes them)."""

    engine = "firefox"
    touch_capable = True
    window_name = "Mozilla Firefox$"
    # Its zoom steps, as the bridge sets them for a windowed Firefox: each Ctrl+plus doubles.
    zoom_levels = (1, 2, 4)

    def __init__(self, work, width=1280, height=800, touch=False, user_agent=None, windowed=False):
        super().__init__(work, width, height, touch)
        self.windowed = windowed
        self.processes = []
        self.zoom_steps = 0
        environment = dict(os.environ, QUESTMOOR_NODE_MODULES=os.environ.get("QUESTMOOR_NODE_MODULES",
                                                                             str(here / "node_modules")))
        if windowed:
            self.display = self.start_x_server()
            environment["DISPLAY"] = ":" + self.display
        (work / "firefox-profile").mkdir(exist_ok=True)
        self.sound_server = self.start_sound_server()
        self.processes += [self.sound_server, self.sound_recorder]  # ended with the page
        self.bridge = subprocess.Popen(
            ["node", str(here / "firefox_bridge.mjs"), str(width), str(height), "1" if touch else "0",
             str(self.downloads), str(work / "firefox-profile"), "1" if windowed else "0", user_agent or ""],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(environment, PULSE_SERVER=f"unix:{self.sound_socket}"))
        self.next_id = 1
        ready = self.bridge.stdout.readline()
        if not ready:
            self.stop_processes()
            raise Failed("Firefox did not start (is puppeteer-core installed? scripts/test --web installs it)")
        if windowed:
            self.width, self.height = self.js("return [innerWidth, innerHeight]")

    def start_sound_server(self):
        """A sound server of this page's own (PulseAudio, one sink that plays to nothing), with
        every sample that reaches the sink recorded into a file: Firefox lets a page's sound run
        only where it has an output, which a machine without a sound card lacks."""
        folder = self.work / "sound"
        folder.mkdir(exist_ok=True)
        self.sound_socket = folder / "socket"
        self.sound_samples = folder / "played.raw"
        environment = dict(os.environ, HOME=str(folder), XDG_RUNTIME_DIR=str(folder), XDG_CONFIG_HOME=str(folder))
        server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
             "--load=module-null-sink sink_name=played",
             f"--load=module-native-protocol-unix socket={self.sound_socket} auth-anonymous=1"],
            env=environment, stdout=subprocess.DEVNULL, stderr=open(folder / "server.log", "ab"),
            start_new_session=True)
        deadline = time.monotonic() + 10
        while not self.sound_socket.exists():
            if server.poll() is not None or time.monotonic() > deadline:
                self.end_group(server)
                raise Failed("the sound server did not start:\n" + (folder / "server.log").read_text(errors="replace")[-600:])
            time.sleep(0.02)
        self.sound_recorder = subprocess.Popen(
            ["parec", f"--server=unix:{self.sound_socket}", "--device=played.monitor", "--format=s16le",
             "--channels=1", "--rate=44100", "--raw", "--latency-msec=20", str(self.sound_samples)],
            stdout=subprocess.DEVNULL, stderr=open(folder / "recorder.log", "ab"), start_new_session=True)
        return server

    def loudest_played(self):
        """The loudest sample the sound server's sink has played so far, from 0 to 1."""
        data = self.sound_samples.read_bytes() if self.sound_samples.exists() else b""
        samples = memoryview(data[:len(data) // 2 * 2]).cast("h")
        return max((abs(sample) for sample in samples), default=0) / 32768

    def call(self, op, *args):
        message_id = self.next_id
        self.next_id += 1
        self.bridge.stdin.write(json.dumps({"id": message_id, "op": op, "args": list(args)}) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        if not line:
            raise Failed(f"Firefox's driver ended during {op}")
        answer = json.loads(line)
        if "error" in answer:
            raise Failed(f"Firefox: {op}: {answer['error']}")
        return answer["value"]

    def navigate(self, url):
        self.call("goto", url)

    def js(self, script, *arguments):
        return self.call("evaluate", script, list(arguments))

    def js_async(self, script, *arguments):
        try:
            return self.call("evaluateAsync", script, list(arguments))
        except Failed as error:
            return f"error: {error}"

    def send_keys(self, words):
        self.call("keys", list(words))

    def insert_text(self, text):
        """Each character as puppeteer's sendCharacter puts it in: input, no key."""
        self.call("sendCharacters", text)
        self.wait_idle()

    def upload(self, selector, path):
        self.call("upload", selector, str(path))

    def click(self, selector):
        self.call("click", selector)

    def click_at(self, x, y):
        self.call("clickAt", round(x), round(y))

    def tap(self, selector):
        self.tap_at(*self.center(selector))

    def tap_at(self, x, y):
        self.call("tap", round(x), round(y))

    def hold(self, x, y, seconds):
        self.call("hold", round(x), round(y), round(seconds * 1000))

    def swipe(self, x, from_y, to_y):
        self.call("swipe", round(x), round(from_y), round(to_y))

    def leave(self, url, seconds=4):
        """As ChromiumPage.leave: the beforeunload question as puppeteer's dialog event,
        dismissed (the page stays)."""
        return self.call("leave", url, round(seconds * 1000))

    def set_viewport(self, width, height):
        self.width, self.height = width, height
        self.call("viewport", width, height)

    def set_zoom(self, zoom):
        """Real zoom, in a windowed Firefox: its Ctrl+plus and Ctrl+minus typed into its window.
        (BiDi's viewport with a pixel ratio is no zoom: the page sees the ratio change first and
        the window shrink after, as a move to a denser screen and then a smaller window.)"""
        if not self.windowed:
            raise Failed("a headless Firefox has no zoom of its own: open the page windowed")
        self.zoom_keys(round(math.log2(zoom)))
        self.wait_until(f"devicePixelRatio === {zoom}")

    def set_density(self, ratio):
        self.call("viewport", self.width, self.height, ratio)
        self.wait_until(f"devicePixelRatio === {ratio}")

    def before_load(self, source):
        """A script run in every document before the page's own (a BiDi preload script)."""
        self.call("preload", source)

    def focus_window(self):
        # Firefox holds the focus neither headless (activating its context or focusing the window
        # gives it none) nor in an X server without a window manager to activate it (the X focus
        # set on its window does not count): :focus matches nothing there, so no focus to see.
        return False

    def save_screenshot(self, path):
        self.call("screenshot", path)

    def console_errors(self):
        return super().console_errors() + self.call("errors")

    def close(self):
        try:
            self.call("close")
        except Exception:
            pass
        try:
            self.bridge.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.bridge.kill()
        self.stop_processes()


engines = {"chromium": ChromiumPage, "firefox": FirefoxPage, "webkit": WebKitPage}
engine_in_use = "chromium"
# The page as built, which the case's served copy was made from (its folder holds the rest of
# the build: the compiled editor's script and the hosted form).
page_built = None


def built_page():
    return page_built


def open_page(work, width=1280, height=800, touch=False, user_agent=None, windowed=False):
    """A page of the engine the case runs in (under another browser's user agent where given);
    windowed, in a window of an X server where the engine has a headless mode (Firefox), so that
    the browser's own keys work."""
    return engines[engine_in_use](work, width, height, touch, user_agent, windowed)


def engine():
    return engines[engine_in_use]


def only(*names):
    """The engines a case applies to (every engine where it is not said)."""
    def mark(case):
        case.engines = names
        return case
    return mark


def linux_run(binary, work, words, save_name="demo.sav", fixture=demo_save, arguments=()):
    """The Linux program on the same keys, piped, in a folder of its own holding the fixture
    (with its command-line arguments, a FILE named at start): its last screen (25 rows of
    text) and the save file's bytes afterwards."""
    folder = pathlib.Path(tempfile.mkdtemp(dir=work, prefix="linux."))
    shutil.copyfile(fixture, folder / save_name)
    data = b"".join(key_bytes.get(word, word.encode()) for word in words)
    run = subprocess.run([binary, *arguments], input=data, cwd=folder, capture_output=True, timeout=30)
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


# ---- What the cases of several subjects share: the keys that load the demo save, the edit steps,
# the screen compared, files given in place in Chromium, the accessibility check.

load = ["1", "demo.sav", "Enter"]


# One edit of each kind on member 1's sheet (the edit menu opens on Sex/Class, row 3), with the
# screen after each step: the name, the class picker, a number, the item picker, an undo, the
# help and back, then the gold; Esc Esc to the menu.
edit_steps = [
    ("the loaded menu", load),
    ("the member list", ["3"]),
    ("the sheet", ["Enter"]),
    ("the name prompt", ["Up", "Enter"]),
    ("the name changed", ["Bo", "Enter"]),
    ("the class picker", ["Down", "Enter"]),
    ("the class chosen", ["Down", "Down", "Enter"]),
    ("the strength prompt", ["Down", "Enter"]),
    ("the strength changed", ["99", "Enter"]),
    ("the item picker", repeat(11, "Down") + ["Enter"]),
    ("the item picker paged", ["PgDn"]),
    ("the item chosen", ["Home"] + repeat(9, "Down") + ["Enter"]),
    ("the item undone", ["u"]),
    ("the help of the sheet", ["F1"]),
    ("back from help", ["Esc"]),
    ("the gold changed", ["Up", "Enter", "65535", "Enter"]),
    ("the main menu again", ["Esc", "Esc"]),
]
edit_keys = [key for _, keys in edit_steps for key in keys]


def artifacts():
    folder = pathlib.Path(os.environ.get("QUESTMOOR_ARTIFACTS", "/tmp"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def same_screen(checks, name, page, linux_screen):
    web = page.rows()
    ok = screens_agree(web, linux_screen)
    detail = ""
    if not ok:
        detail = "web:\n" + "\n".join(web) + "\nlinux:\n" + linux_screen
    return checks.check(f"{name}: the page's screen is the Linux program's", ok, detail)


def given_in_place(page, name, data):
    """A file in the origin-private file system given to the page by its handle: the interface a
    picked or dropped file has in Chromium, so the page saves it in place."""
    result = page.js_async("""
        const [name, bytes] = arguments;
        const root = await navigator.storage.getDirectory();
        const handle = await root.getFileHandle(name, {create: true});
        const writer = await handle.createWritable();
        await writer.write(new Uint8Array(bytes));
        await writer.close();
        questmoorPage.giveFile(handle);
        document.getElementById('screen').focus();
        return 'ok';""", name, list(data))
    if result != "ok":
        raise Failed(f"the origin-private file was not made: {result}")


def in_place_bytes(page, name):
    result = page.js_async("""
        const root = await navigator.storage.getDirectory();
        const file = await (await root.getFileHandle(arguments[0])).getFile();
        return [...new Uint8Array(await file.arrayBuffer())];""", name)
    if isinstance(result, str):
        raise Failed(result)
    return bytes(result)


def rewrite_in_place(page, name, changes):
    """Another program writes the file while the editor holds it loaded: bytes at offsets."""
    result = page.js_async("""
        const [name, changes] = arguments;
        const root = await navigator.storage.getDirectory();
        const handle = await root.getFileHandle(name);
        const writer = await handle.createWritable({keepExistingData: true});
        for (const [offset, value] of changes) await writer.write({type: 'write', position: offset, data: new Uint8Array([value])});
        await writer.close();
        return 'ok';""", name, changes)
    if result != "ok":
        raise Failed(result)


def tap_row(page, text):
    """A finger on the middle of the first row of the screen that holds the text."""
    rows = page.rows()
    line = next((number for number, row in enumerate(rows, 1) if text in row), None)
    if line is None:
        raise Failed(f"no row shows {text!r}:\n" + "\n".join(rows))
    column = rows[line - 1].index(text) + len(text) // 2 + 1
    left, top, width = page.cell_box(line, column)
    height = page.cell_box(min(line + 1, 25), 1)[1] - top
    page.tap_at(left + width / 2, top + height / 2)
    page.wait_idle()
    return line, column


axe_source = pathlib.Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"


def axe_violations(page):
    """What axe-core finds on the page as it is: each rule broken, with the first elements."""
    if not page.js("return typeof axe !== 'undefined'"):
        page.js(axe_source.read_text(encoding="utf-8"))
    found = page.js_async("const r = await axe.run(document);"
                          "return [r.violations.map((v) => v.id + ': ' + v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')),"
                          " r.incomplete.map((v) => v.id + ' (' + v.nodes.length + ')')];")
    if isinstance(found, str):
        raise Failed(f"axe-core did not run: {found}")
    return found


def case_names(cases):
    """ENGINE.NAME of every case in every engine it applies to."""
    names = []
    for engine_name in engines:
        for name in sorted(name[len("case_"):] for name in cases if name.startswith("case_")):
            if engine_name in getattr(cases["case_" + name], "engines", engines):
                names.append(f"{engine_name}.{name}")
    return names


def own_home(work):
    """This case's process, and the browsers and programs it starts, given a home and XDG folders
    in its own folder: what a browser writes there (its crash reports' settings, the desktop's
    list of recent downloads, an installed app's desktop entry) is not left in the machine's."""
    folders = {}
    for variable, name in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                           ("XDG_CACHE_HOME", "cache")]:
        folders[name] = work / name
        folders[name].mkdir(exist_ok=True)
        os.environ[variable] = str(folders[name])
    return folders


def descendants(pid):
    """Every process started from this one, at any depth (in a session of its own or not)."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                # The parent's pid is the second field after the name, which ends at the last ")".
                parent = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue  # ended while read
            children.setdefault(parent, []).append(int(entry.name))
    found, waiting = [], [pid]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


def hung():
    """Where each thread is, then every process the case started ended, then the case."""
    print("the case hung; where each thread was:", file=sys.stderr, flush=True)
    faulthandler.dump_traceback(all_threads=True)
    for child in descendants(os.getpid()):
        try:
            os.kill(child, signal.SIGKILL)
        except ProcessLookupError:
            pass
    os._exit(1)


def run_cases(cases):
    global engine_in_use, page_built
    names = case_names(cases)
    if len(sys.argv) >= 2 and sys.argv[1] == "--list":
        print("\n".join(names))
        return 0
    if len(sys.argv) < 4 or sys.argv[1] != "--case" or sys.argv[2] not in names:
        print(f"usage: {sys.argv[0]} --list | --case ENGINE.NAME PAGE [LINUX-BINARY]", file=sys.stderr)
        return 2
    engine_in_use, name = sys.argv[2].split(".", 1)
    page = pathlib.Path(sys.argv[3]).resolve()
    page_built = page
    linux = str(pathlib.Path(sys.argv[4]).resolve()) if len(sys.argv) > 4 else None
    work = pathlib.Path(tempfile.mkdtemp(prefix=f"questmoor-web-{engine_in_use}."))
    served = work / "served"
    served.mkdir()
    # The page as built, with the watcher of what it runs at the head of it.
    (served / page.name).write_text(instrumented(page.read_text(encoding="utf-8")), encoding="utf-8")
    server = RecordingServer(served)
    checks = Checks()
    own_home(work)
    # A case that hangs says where, before ctest's time-out ends it, and takes its browsers,
    # drivers and X servers with it.
    watchdog = threading.Timer(int(os.environ.get("QUESTMOOR_HANG_SECONDS", "150")), hung)
    watchdog.daemon = True
    watchdog.start()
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
