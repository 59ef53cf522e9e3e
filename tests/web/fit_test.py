#!/usr/bin/python3
"""The screen readable whatever is around it: many files given keep the file bar to a few lines,
and a window too small for the smallest text scrolls instead of shrinking it further."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from browser_page import cell_script  # noqa: E402
from page_harness import (demo_save, engine, linux_run, load, only, open_page, run_cases,  # noqa: E402
                          same_screen)

# The smallest text the page shows, in CSS pixels (web/page/fit.js, smallestText).
smallest_text = 7

measure = """
    const screen = document.getElementById('screen');
    const files = document.getElementById('files').getBoundingClientRect();
    const root = document.documentElement;
    return {font: parseFloat(getComputedStyle(screen).fontSize), rows: questmoorPage.rowsShown(),
            filesHeight: files.height, innerWidth, innerHeight,
            scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight, body: document.body.className,
            screenHeight: screen.getBoundingClientRect().height, screenWidth: screen.getBoundingClientRect().width};"""


def settled(page):
    page.wait_rendered()
    page.wait_rendered()
    return page.js(measure)


def give_many(page, count, prefix):
    """Files given as the file input gives them, each its own name and the demo save's bytes."""
    page.js("const [count, prefix, bytes] = arguments;"
            "for (let i = 1; i <= count; ++i) questmoorPage.giveFile(new File([new Uint8Array(bytes)], `${prefix}-slot-${String(i).padStart(3, '0')}.sav`));"
            "document.getElementById('screen').focus();", count, prefix, list(demo_save.read_bytes()))


def case_many_files_leave_the_text_readable(checks, work, server, page_name, binary):
    with open_page(work, 1280, 800) as page:
        page.open(server.url(page_name))
        alone = settled(page)
        page.give_file(demo_save)
        fonts = []
        for count in (80, 300):
            give_many(page, count - 1 if count == 80 else 220, "a" if count == 80 else "b")
            box = settled(page)
            fonts.append(box["font"])
            checks.check(f"{count} files: all rows, the text no smaller than {smallest_text} px",
                         box["font"] >= smallest_text and box["rows"] == 25, f"{box} against {alone}")
            checks.check(f"{count} files: the file bar keeps to six lines of its text",
                         box["filesHeight"] <= 6 * 14 + 0.5, str(box))
            checks.check(f"{count} files: the file bar scrolls to its last name",
                         page.js("const f = document.getElementById('files'); f.scrollTop = f.scrollHeight;"
                                 "const last = document.getElementById('given').getClientRects();"
                                 "return f.scrollHeight > f.clientHeight && f.scrollTop > 0 && last.length > 0;"), str(box))
        checks.check("300 files: the text as large as with 80 (the file bar grows no more)", fonts[0] == fonts[1], str(fonts))
        page.keys(*load, "3")
        screen, _, _ = linux_run(binary, work, load + ["3"])
        same_screen(checks, "300 files: the member list", page, screen)


# A phone on its side, 20 files given: the file bar keeps to 15 % of the window's height.
@only("chromium", "firefox")
def case_a_phone_on_its_side_with_20_files(checks, work, server, page_name, binary):
    with open_page(work, 740, 360, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        give_many(page, 19, "c")
        box = settled(page)
        checks.check("the file bar keeps to 15 % of the window's height", box["filesHeight"] <= 0.15 * 360 + 0.5, str(box))
        checks.check(f"all rows, the text no smaller than {smallest_text} px", box["font"] >= smallest_text and box["rows"] == 25,
                     str(box))
        checks.check("all 80 columns inside the window", box["scrollWidth"] <= box["innerWidth"], str(box))
        page.keys(*load, "3")
        screen, _, _ = linux_run(binary, work, load + ["3"])
        same_screen(checks, "the member list", page, screen)
        print(f"740x360, 20 files: text {box['font']} px, file bar {box['filesHeight']} px")


# The smallest windows each engine opens (WebKit's are no narrower than 447 px): too small for the
# screen at its smallest text, so the page scrolls; the text stays at that size.
def case_a_small_window_scrolls(checks, work, server, page_name, binary):
    width, height = (447, 250) if getattr(engine(), "narrowest", 0) >= 447 else (200, 200)
    with open_page(work, 1280, 800) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3")
        page.set_viewport(width, height)
        page.wait_until(f"innerWidth === {width} && innerHeight === {height}")
        box = settled(page)
        checks.check(f"{width}x{height}: the text is no smaller than {smallest_text} px", box["font"] >= smallest_text, str(box))
        checks.check(f"{width}x{height}: the page scrolls down to the screen", box["scrollHeight"] > box["innerHeight"], str(box))
        if width < 80 * 0.6 * smallest_text:
            checks.check(f"{width}x{height}: and across", box["scrollWidth"] > box["innerWidth"], str(box))
        # Every cell of the last row and the last column can be scrolled into the window.
        seen = page.js(cell_script + "const last = [questmoorPage.rowsShown(), 80];"
                       "shownBy(cellNode(...last)).scrollIntoView({block: 'end', inline: 'end'});"
                       "const box = cellRect(...last);"
                       "return [box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5 && box.left >= 0 && box.top >= 0, scrollX, scrollY];")
        checks.check(f"{width}x{height}: the last cell scrolls into the window", seen[0], str(seen))
        screen, _, _ = linux_run(binary, work, load + ["3"])
        same_screen(checks, f"{width}x{height}: the member list", page, screen)
        page.set_viewport(1280, 800)
        page.wait_until("innerWidth === 1280 && innerHeight === 800")
        box = settled(page)
        checks.check("a large window again: no scroll, the text larger",
                     box["scrollHeight"] <= box["innerHeight"] and box["scrollWidth"] <= box["innerWidth"] and box["font"] > 10,
                     str(box))
        page.keys("Esc")
        screen, _, _ = linux_run(binary, work, load + ["3", "Esc"])
        same_screen(checks, "the menu drawn whole after the resize", page, screen)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
