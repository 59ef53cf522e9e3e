"""Debian's firefox-esr over WebDriver BiDi, driven by puppeteer-core in node."""
import json
import math
import os
import pathlib
import subprocess
import time

from browser_page import Failed, Page
from own_x_server import OwnXServer

here = pathlib.Path(__file__).resolve().parent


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
