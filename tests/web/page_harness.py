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
import http.server
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

from browser_page import Failed
from chromium_page import ChromiumPage
from firefox_page import FirefoxPage
from webkit_page import WebKitPage

here = pathlib.Path(__file__).resolve().parent
repository = here.parent.parent
demo_save = repository / "examples" / "demo.sav"

# Keys by name, as the terminal tests name them: the bytes a terminal sends (selenium_page and
# firefox_bridge.mjs name the same keys for a browser's keyboard). Any other word is typed as it is.
key_bytes = {
    "Enter": b"\r", "Esc": b"\x1b", "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C",
    "Left": b"\x1b[D", "Home": b"\x1b[H", "End": b"\x1b[F", "PgUp": b"\x1b[5~",
    "PgDn": b"\x1b[6~", "BSpace": b"\x7f", "F1": b"\x1bOP", "F5": b"\x1b[15~",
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
