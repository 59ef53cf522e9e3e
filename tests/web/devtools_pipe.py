"""Chromium's DevTools protocol over --remote-debugging-pipe: the browser reads commands from its
descriptor 3 and writes answers and events to its descriptor 4, each message JSON ended by a NUL
byte. The PWA domain (install, launch with files) answers over this pipe alone, not over
chromedriver or a debugging port."""
import fcntl
import json
import os
import select
import shutil
import subprocess
import time

from page_harness import Failed


class DevToolsError(Failed):
    """A command the browser refused or did not answer: the case fails, saying which."""


class DevToolsPipe:
    """A headless Chromium with its own profile and environment, spoken to over the pipe."""

    def __init__(self, profile, environment, arguments=()):
        commands_read, commands_write = os.pipe()
        answers_read, answers_write = os.pipe()
        # Far from 3 and 4, so that the shell's redirections below cannot overwrite one another.
        ours = [fcntl.fcntl(fd, fcntl.F_DUPFD, 100) for fd in (commands_read, answers_write)]
        for fd in (commands_read, answers_write):
            os.close(fd)
        binary = shutil.which("chromium") or "/usr/bin/chromium"
        flags = ["--headless", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        self.log = open(profile.parent / "chromium-pipe.log", "ab")
        self.process = subprocess.Popen(
            ["bash", "-c", f'exec "$0" "$@" 3<&{ours[0]} 4>&{ours[1]} {ours[0]}<&- {ours[1]}>&-', binary,
             *flags, *arguments, "about:blank"],
            pass_fds=ours, env=environment, stdout=self.log, stderr=self.log, start_new_session=True)
        for fd in ours:
            os.close(fd)
        self.commands = os.fdopen(commands_write, "wb", buffering=0)
        self.answers = answers_read
        self.received = b""
        self.events = []
        self.next_id = 1

    def send(self, method, session=None, seconds=30, **parameters):
        """A command's result; a command the browser refuses raises DevToolsError."""
        message_id = self.next_id
        self.next_id += 1
        message = {"id": message_id, "method": method, "params": parameters}
        if session:
            message["sessionId"] = session
        self.commands.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + seconds
        while True:
            answer = self.message(deadline - time.monotonic())
            if answer is None:
                raise DevToolsError(f"{method}: no answer within {seconds} s")
            if answer.get("id") == message_id:
                if "error" in answer:
                    raise DevToolsError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def message(self, seconds):
        """The next message the browser wrote, or None when none came in the time."""
        deadline = time.monotonic() + max(seconds, 0)
        while b"\0" not in self.received:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.answers], [], [], left)[0]:
                return None
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                raise DevToolsError("the browser closed its pipe")
            self.received += chunk
        text, _, self.received = self.received.partition(b"\0")
        return json.loads(text)

    def evaluate(self, session, expression, seconds=30):
        """An expression's value in a page (awaited where it is a promise)."""
        result = self.send("Runtime.evaluate", session, seconds, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression[:80]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_until(self, session, expression, seconds=15):
        """Whether the expression came to hold in the page within the time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.evaluate(session, expression):
                    return True
            except DevToolsError:
                pass  # a page still loading has no context to evaluate in yet
            time.sleep(0.05)
        return False

    def attach(self, target):
        return self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]

    def close(self):
        try:
            self.send("Browser.close", seconds=10)
        except (DevToolsError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait()
        self.commands.close()
        os.close(self.answers)
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
