#!/usr/bin/python3
"""How long a paste into an answer takes the web page in each engine (Chromium, Firefox, WebKit;
BENCH_ENGINES names some): 100 K, 300 K and 1 M characters pasted at "Load what file?", from
the paste event to the editor waiting for a key again. The time should grow with the length, no
faster: the last column is each paste's time per thousand characters."""
import os
import pathlib
import shutil
import sys
import tempfile

repository = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(repository / "tests" / "web"))
from page_harness import RecordingServer, demo_save, engines, instrumented  # noqa: E402

lengths = (100_000, 300_000, 1_000_000)
paste = """
    const [length] = arguments;
    const data = new DataTransfer();
    data.setData('text/plain', 'x'.repeat(length));
    // Not every engine takes the clipboard's data from the event's init: it is given as a property.
    const event = new ClipboardEvent('paste', {bubbles: true, cancelable: true});
    Object.defineProperty(event, 'clipboardData', {value: data});
    const start = performance.now();
    document.getElementById('screen').dispatchEvent(event);
    await new Promise((resolve) => {
      const check = () => (questmoorPage.waitingForKey() ? resolve() : setTimeout(check, 2));
      check();
    });
    return performance.now() - start;"""


def measure(engine_name, server, page_name, work):
    folder = work / engine_name
    folder.mkdir()
    page = engines[engine_name](folder)
    rows = []
    try:
        if hasattr(page, "driver"):
            page.driver.set_script_timeout(300)
        for length in lengths:
            page.open(server.url(page_name))
            page.give_file(demo_save)
            page.keys("1")
            took = page.js_async(paste, length)
            if not any("xxxx" in row for row in page.rows()):
                raise RuntimeError(f"{engine_name}: the paste typed nothing:\n" + "\n".join(page.rows()))
            rows.append((f"{engine_name}: paste of {length // 1000} K characters (ms)", took, took / (length / 1000)))
    finally:
        page.close()
    return rows


def main():
    page_file = pathlib.Path(sys.argv[1]).resolve()
    chosen = os.environ.get("BENCH_ENGINES", " ".join(engines)).split()
    work = pathlib.Path(tempfile.mkdtemp(prefix="questmoor-bench."))
    served = work / "served"
    served.mkdir()
    (served / page_file.name).write_text(instrumented(page_file.read_text(encoding="utf-8")), encoding="utf-8")
    server = RecordingServer(served)
    rows = []
    try:
        for engine_name in chosen:
            rows += measure(engine_name, server, page_file.name, work)
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{'figure':48} {'value':>10} {'ms per 1000':>12}")
    for name, value, per_thousand in rows:
        print(f"{name:48} {value:>10.1f} {per_thousand:>12.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
