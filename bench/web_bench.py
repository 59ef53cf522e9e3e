"""The web page's figures in each engine (Chromium, Firefox, WebKit; BENCH_ENGINES names some):
its size, navigation to the first frame (drawn, and painted by the browser) in Chromium at its
own speed and with its CPU slowed four and six times (a slow phone's), in the others at their
own, each beside a plain page of 80 by 25 characters (the floor: what the browser itself takes);
a key to the changed cells and to the next frame painted. Each time is the median (and the
worst) of BENCH_RUNS runs (default 7) in one browser of that engine, the page served from
127.0.0.1."""
import gzip
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

repository = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(repository / "tests" / "web"))
from page_harness import RecordingServer, demo_save, engines, instrumented  # noqa: E402

size_budget = 1_500_000     # bytes of the one file
first_frame_budget = 2000   # ms from the navigation to the menu drawn
slow_first_frame_budget = 400  # ms to the menu painted, Chromium's CPU slowed six times
worst_over_median = 3       # no first frame's worst run more than this times its median
key_budget = 100            # ms from a key event to its frame drawn

# Chromium's CPU slowed by these factors (its DevTools' throttling); the others at their own speed.
slowdowns = {"chromium": (1, 4, 6), "firefox": (1,), "webkit": (1,)}

# The floor: a page of the screen's 25 rows of 80 characters and nothing else, with the timings
# the bench reads.
floor_page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>80 by 25</title></head>
<body style="margin:0;background:#000;color:#aaa">
<pre id="screen" style="font-family:monospace;line-height:1.2">""" + "\n".join(
    "".join(chr(0x21 + (row * 7 + column) % 94) for column in range(80)) for row in range(25)) + """</pre>
<script>
const drawnAt = performance.now();
let paintedAt = null;
requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { paintedAt = performance.now(); };
  channel.port2.postMessage(null);
});
var questmoorPage = { waitingForKey: () => true,
                      timings: () => ({ firstFrameAt: drawnAt, firstPaintedAt: paintedAt }) };
</script>
</body></html>
"""


def first_frames(page, url, runs):
    """Navigation to the first frame drawn and to it painted, in ms, a pair a run."""
    found = []
    for _ in range(runs):
        page.open(url)
        if not page.wait_until("questmoorPage.timings().firstPaintedAt !== null", seconds=15):
            raise SystemExit(f"{url}: no first frame painted")
        timings = page.js("return questmoorPage.timings()")
        found.append((timings["firstFrameAt"], timings["firstPaintedAt"]))
    return found


def first_frame_rows(engine_name, page, server, page_name, runs):
    rows = []
    for slowdown in slowdowns[engine_name]:
        if engine_name == "chromium":
            page.cdp("Emulation.setCPUThrottlingRate", rate=slowdown)
        name = f"{engine_name} x{slowdown}"
        # The page and the floor interleaved, so that a busy moment of the machine falls on both.
        pages, floors = [], []
        for _ in range(runs):
            pages += first_frames(page, server.url(page_name), 1)
            floors += first_frames(page, server.url("floor.html"), 1)
        painted = [p for _, p in pages]
        budget = slow_first_frame_budget if (engine_name, slowdown) == ("chromium", 6) else first_frame_budget
        rows += [
            (f"{name}: first frame drawn (ms, median / worst)", statistics.median(d for d, _ in pages), None,
             max(d for d, _ in pages)),
            (f"{name}: first frame painted (ms, median / worst)", statistics.median(painted), budget, max(painted)),
            (f"{name}: the floor page painted (ms, median / worst)", statistics.median(p for _, p in floors), None,
             max(p for _, p in floors)),
        ]
        if slowdown == 1:
            rows.append((f"{name}: first frame painted, worst / median", max(painted) / statistics.median(painted),
                         worst_over_median))
    if engine_name == "chromium":
        page.cdp("Emulation.setCPUThrottlingRate", rate=1)
    return rows


def measure(engine_name, server, page_name, work, runs):
    keys, paints = [], []
    folder = work / engine_name
    folder.mkdir()
    page = engines[engine_name](folder)
    try:
        frame_rows = first_frame_rows(engine_name, page, server, page_name, runs)
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1", "demo.sav", "Enter", "3", "Enter")
        for i in range(runs):
            # The frame the browser paints after the cells changed: the next animation frame.
            page.js("window.benchPainted = questmoorPage.nextFrame().then(() =>"
                    " new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))))")
            page.keys("Down" if i % 2 == 0 else "Up")
            painted = page.js_async("return await window.benchPainted;")
            timings = page.js("return questmoorPage.timings()")
            keys.append(timings["lastFrameAt"] - timings["lastKeyAt"])
            paints.append(painted - timings["lastKeyAt"])
        idle = []
        if engine_name == "chromium":
            # What the page spends while the editor waits for a key: the browser's own count of
            # script and task time over 3 s (Chromium alone gives it).
            page.cdp("Performance.enable")
            metric = lambda name: next(m["value"] for m in page.cdp("Performance.getMetrics")["metrics"]  # noqa: E731
                                       if m["name"] == name)
            script, task = metric("ScriptDuration"), metric("TaskDuration")
            time.sleep(3)
            idle = [(f"{engine_name}: script while waiting 3 s (ms)", 1000 * (metric("ScriptDuration") - script), None),
                    (f"{engine_name}: tasks while waiting 3 s (ms)", 1000 * (metric("TaskDuration") - task), None)]
    finally:
        page.close()
    return frame_rows + [
        (f"{engine_name}: key to changed cells (ms, median)", statistics.median(keys), key_budget),
        (f"{engine_name}: key to changed cells (ms, worst)", max(keys), None),
        (f"{engine_name}: key to the next frame painted (ms, median)", statistics.median(paints), key_budget),
    ] + idle


def main():
    page_file = pathlib.Path(sys.argv[1]).resolve()
    runs = int(os.environ.get("BENCH_RUNS", "7"))
    chosen = os.environ.get("BENCH_ENGINES", " ".join(engines)).split()
    work = pathlib.Path(tempfile.mkdtemp(prefix="questmoor-bench."))
    served = work / "served"
    served.mkdir()
    # Served as the tests serve it: the engines' drivers read the page's key times through it.
    (served / page_file.name).write_text(instrumented(page_file.read_text(encoding="utf-8")), encoding="utf-8")
    (served / "floor.html").write_text(floor_page, encoding="utf-8")
    server = RecordingServer(served)
    size = page_file.stat().st_size
    compressed = len(gzip.compress(page_file.read_bytes(), 9))
    rows = [
        ("page size (bytes)", size, size_budget),
        ("page size gzip -9 (bytes)", compressed, None),
    ]
    try:
        for engine_name in chosen:
            rows += measure(engine_name, server, page_file.name, work, runs)
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    failed = False
    print(f"{'figure':58} {'value':>16} {'budget':>10}")
    for name, value, budget, *worst in rows:
        over = budget is not None and value > budget
        failed |= over
        shown = f"{value:.1f}" if isinstance(value, float) else str(value)
        if worst:
            shown += f" / {worst[0]:.1f}"
        print(f"{name:58} {shown:>16} {'' if budget is None else budget:>10}{'  OVER' if over else ''}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
