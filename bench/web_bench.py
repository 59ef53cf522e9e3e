"""The web page's figures in each engine (Chromium, Firefox, WebKit; BENCH_ENGINES names some):
its size, navigation to the first frame, a key to the changed cells and to the next frame
painted. Each time is the median of BENCH_RUNS runs (default 15) in one browser of that engine,
the page served from 127.0.0.1; the budgets are generous enough for a loaded machine."""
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
key_budget = 100            # ms from a key event to its frame drawn


def measure(engine_name, server, page_name, work, runs):
    first_frames, keys, paints = [], [], []
    folder = work / engine_name
    folder.mkdir()
    page = engines[engine_name](folder)
    try:
        for _ in range(runs):
            page.open(server.url(page_name))
            first_frames.append(page.js("return questmoorPage.timings().firstFrameAt"))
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
    return [
        (f"{engine_name}: navigation to first frame (ms, median)", statistics.median(first_frames), first_frame_budget),
        (f"{engine_name}: navigation to first frame (ms, worst)", max(first_frames), None),
        (f"{engine_name}: key to changed cells (ms, median)", statistics.median(keys), key_budget),
        (f"{engine_name}: key to changed cells (ms, worst)", max(keys), None),
        (f"{engine_name}: key to the next frame painted (ms, median)", statistics.median(paints), key_budget),
    ] + idle


def main():
    page_file = pathlib.Path(sys.argv[1]).resolve()
    runs = int(os.environ.get("BENCH_RUNS", "15"))
    chosen = os.environ.get("BENCH_ENGINES", " ".join(engines)).split()
    work = pathlib.Path(tempfile.mkdtemp(prefix="questmoor-bench."))
    served = work / "served"
    served.mkdir()
    # Served as the tests serve it: the engines' drivers read the page's key times through it.
    (served / page_file.name).write_text(instrumented(page_file.read_text(encoding="utf-8")), encoding="utf-8")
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
    print(f"{'figure':58} {'value':>12} {'budget':>10}")
    for name, value, budget in rows:
        over = budget is not None and value > budget
        failed |= over
        shown = f"{value:.1f}" if isinstance(value, float) else str(value)
        print(f"{name:58} {shown:>12} {'' if budget is None else budget:>10}{'  OVER' if over else ''}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
