"""The page in a browser as every case speaks to it, whatever the engine.

The page opened, keys and text given, the screen read as text, colours and boxes, files given,
downloads found; each engine's class (chromium_page, firefox_page, webkit_page) differs only in
how it drives its browser."""
import os
import pathlib
import socket
import time


class Failed(Exception):
    pass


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
