"""Start-up and SIGTERM times of a full-screen program and of a peer, measured on a
pseudo-terminal of 80x25 that this script holds, with no terminal program in between.

    pty_bench.py RUNS PROGRAM... -- PEER...

Each run starts the program and then the peer (interleaved, so that a loaded machine weighs on
both alike) and, for each: the milliseconds from the fork to the first byte it writes (its
first frame starts), then, once it has drawn its screen and gone quiet, from SIGTERM to its end
as waitpid reports it to this script, its parent. Prints two lines of medians,
    startup PROGRAM_MS PEER_MS
    sigterm PROGRAM_MS PEER_MS
and each run's figures on standard error. Exits 1 when a program does not end on SIGTERM."""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

quiet_seconds = 0.3  # no output for this long: the screen is drawn and the program waits
give_up_seconds = 10


def now_ms():
    return time.perf_counter_ns() / 1e6


def drain(master, until_quiet):
    """Reads what the program writes; returns once it has been quiet for until_quiet seconds,
    or at the end of its output."""
    while True:
        ready, _, _ = select.select([master], [], [], until_quiet)
        if not ready:
            return True
        try:
            if not os.read(master, 65536):
                return False
        except OSError:  # the program is gone and the terminal closed
            return False


def run(argv):
    """One run of argv on a fresh pseudo-terminal: (ms to the first byte, ms from SIGTERM to
    waitpid, how it ended)."""
    start = now_ms()
    pid, master = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            env = dict(os.environ, TERM="tmux-256color", LANG="C.UTF-8")
            os.execvpe(argv[0], argv, env)
        finally:
            os._exit(127)
    ready, _, _ = select.select([master], [], [], give_up_seconds)
    if not ready:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        raise SystemExit(f"{argv[0]} wrote nothing in {give_up_seconds} s")
    first_byte = now_ms() - start
    os.read(master, 65536)
    drain(master, quiet_seconds)
    # One wait for both: the program's output, read on so that no full terminal holds it up,
    # and its end (a pidfd is readable once the process has ended), then waitpid.
    ended_fd = os.pidfd_open(pid)
    sent = now_ms()
    os.kill(pid, signal.SIGTERM)
    while True:
        ready, _, _ = select.select([master, ended_fd], [], [], give_up_seconds)
        if ended_fd in ready:
            break
        if not ready:
            os.kill(pid, signal.SIGKILL)
        elif master in ready:
            try:
                os.read(master, 65536)
            except OSError:
                pass
    _, status = os.waitpid(pid, 0)
    gone = now_ms() - sent
    os.close(ended_fd)
    os.close(master)
    if os.WIFSIGNALED(status):
        ended = f"signal {os.WTERMSIG(status)}"
        if os.WTERMSIG(status) == signal.SIGKILL:
            ended += " (did not end on SIGTERM)"
    else:
        ended = f"exit {os.WEXITSTATUS(status)}"
    return first_byte, gone, ended


def main():
    runs = int(sys.argv[1])
    arguments = sys.argv[2:]
    split = arguments.index("--")
    programs = {"program": arguments[:split], "peer": arguments[split + 1:]}
    figures = {name: {"startup": [], "sigterm": [], "ended": set()} for name in programs}
    for _ in range(runs):
        for name, argv in programs.items():
            first_byte, gone, ended = run(argv)
            figures[name]["startup"].append(first_byte)
            figures[name]["sigterm"].append(gone)
            figures[name]["ended"].add(ended)
    failed = False
    for name, argv in programs.items():
        f = figures[name]
        print(f"pty {name} {os.path.basename(argv[0])}: start-up",
              " ".join(f"{v:.1f}" for v in f["startup"]), "ms; SIGTERM to gone",
              " ".join(f"{v:.2f}" for v in f["sigterm"]), "ms; ended by",
              ", ".join(sorted(f["ended"])), file=sys.stderr)
        failed = failed or any("did not end" in e for e in f["ended"])
    for row in ("startup", "sigterm"):
        medians = [statistics.median(figures[name][row]) for name in programs]
        print(row, " ".join(f"{m:.2f}" for m in medians))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
