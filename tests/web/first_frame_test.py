#!/usr/bin/python3
"""The first frame as the page loads, before any resize: fitted to its window as laid out (an engine
that rounds each cell to whole pixels makes a row wider than the font's measure says) and the
Linux program's menu cell for cell."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import linux_run, open_page, run_cases, same_screen  # noqa: E402

# The screen against its frame and the window, as laid out.
measure = """
    const screen = document.getElementById('screen');
    const frame = document.getElementById('frame').getBoundingClientRect();
    const rows = [...screen.children].slice(0, questmoorPage.rowsShown()).map((row) => row.getBoundingClientRect());
    return {font: parseFloat(getComputedStyle(screen).fontSize), frameWidth: frame.width, frameHeight: frame.height,
            widest: Math.max(screen.scrollWidth, ...rows.map((row) => row.width)),
            bottom: rows[rows.length - 1].bottom - frame.top, innerWidth,
            pageWidth: document.documentElement.scrollWidth, rowsShown: questmoorPage.rowsShown()};"""


def case_the_first_frame_fits_its_window(checks, work, server, page_name, binary):
    menu, _, _ = linux_run(binary, work, [])
    # Widths where a font fitted from the measure alone makes rows of whole-pixel cells too wide.
    for width, height in [(613, 900), (777, 900), (1280, 800)]:
        with open_page(work, width, height) as page:
            page.open(server.url(page_name))
            for when in ["as the editor waits for its first key", "two frames later"]:
                box = page.js(measure)
                checks.check(f"{width}x{height}, {when}: every row within the frame's width",
                             box["widest"] <= box["frameWidth"] + 0.5 and box["pageWidth"] <= box["innerWidth"], str(box))
                checks.check(f"{width}x{height}, {when}: every row shown within its height",
                             box["rowsShown"] == 25 and box["bottom"] <= box["frameHeight"] + 0.5, str(box))
                page.wait_rendered()
                page.wait_rendered()
            same_screen(checks, f"{width}x{height}: the first frame", page, menu)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
