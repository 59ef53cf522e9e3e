"""Headless Chromium through chromium-driver, with its DevTools protocol."""
import json
import os
import shutil
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from selenium_page import SeleniumPage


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
