"""The web page's figures: its size, navigation to the first frame, a key to the changed cells.
Each time is the median of BENCH_RUNS runs (default 15) in a fresh headless Chromium served
from 127.0.0.1; the budgets are generous enough for a loaded machine."""
import gzip
import os
import pathlib
import shutil
import statistics
import sys
import tempfile

repository = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(repository / "tests" / "web"))
from page_harness import Page, RecordingServer, demo_save  # noqa: E402

size_budget = 1_500_000     # bytes of the one file
first_frame_budget = 2000   # ms from the navigation to the menu drawn
key_budget = 100            # ms from a key event to its frame drawn


def main():
    page_file = pathlib.Path(sys.argv[1]).resolve()
    runs = int(os.environ.get("BENCH_RUNS", "15"))
    work = pathlib.Path(tempfile.mkdtemp(prefix="questmoor-bench."))
    served = work / "served"
    served.mkdir()
    shutil.copyfile(page_file, served / page_file.name)
    server = RecordingServer(served)
    size = page_file.stat().st_size
    compressed = len(gzip.compress(page_file.read_bytes(), 9))
    first_frames, keys, paints = [], [], []
    page = Page(work)
    try:
        for _ in range(runs):
            page.open(server.url(page_file.name))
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
    finally:
        page.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    rows = [
        ("page size (bytes)", size, size_budget),
        ("page size gzip -9 (bytes)", compressed, None),
        ("navigation to first frame (ms, median)", statistics.median(first_frames), first_frame_budget),
        ("navigation to first frame (ms, worst)", max(first_frames), None),
        ("key to changed cells (ms, median)", statistics.median(keys), key_budget),
        ("key to changed cells (ms, worst)", max(keys), None),
        ("key to the next frame painted (ms, median)", statistics.median(paints), key_budget),
    ]
    failed = False
    print(f"{'figure':42} {'value':>12} {'budget':>10}")
    for name, value, budget in rows:
        over = budget is not None and value > budget
        failed |= over
        shown = f"{value:.1f}" if isinstance(value, float) else str(value)
        print(f"{name:42} {shown:>12} {'' if budget is None else budget:>10}{'  OVER' if over else ''}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
