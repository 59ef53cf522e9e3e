"""WebKitGTK's MiniBrowser through webkit2gtk-driver, in an X server of its own."""
import math
import os
import socket
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.common.options import ArgOptions
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.remote.remote_connection import RemoteConnection

from browser_page import Failed, free_port
from own_x_server import OwnXServer
from selenium_page import SeleniumPage


class WebKitOptions(ArgOptions):
    """MiniBrowser's capabilities: its browser name alone (WebKitWebDriver refuses selenium's
    old "version" and "platform")."""

    @property
    def default_capabilities(self):
        return {"browserName": "MiniBrowser"}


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
