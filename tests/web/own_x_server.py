"""A browser in an X server of the page's own (Xvfb), with xdotool for its window."""
import fcntl
import os
import signal
import socket
import subprocess
import time

from browser_page import Failed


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
