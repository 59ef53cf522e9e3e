#!/usr/bin/python3
"""The page's screen beside the Linux program's, and how it is laid out: the menu's colours and
glyphs, 24 rows in a short window, every width, a phone held upright, screenshots."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from browser_page import cell_script  # noqa: E402
from page_harness import (artifacts, axe_violations, demo_save, end_of_keys, engine, linux_run, load, only,  # noqa: E402
                          open_page, palette, repeat, run_cases, same_screen, tap_row)


def case_menu_colours_glyph_and_cursor_rows(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        screen, _, _ = linux_run(binary, work, [])
        same_screen(checks, "the menu", page, screen)
        cells = page.cells()
        colour = lambda row, column: cells[row - 1][column - 1][1]  # noqa: E731
        for name, row, column, expected in [
            ("the title", 3, 15, 9), ("the credit", 4, 23, 14), ("1 Load", 7, 28, 15),
            ("2 Save, greyed", 8, 28, 8), ("3 Edit, greyed", 9, 28, 8), ("4 Exit", 10, 28, 15),
        ]:
            checks.check(f"{name} is drawn in colour {expected}", colour(row, column) == palette[expected],
                         f"got {colour(row, column)}")
        checks.check("the screen is on black",
                     page.js("return getComputedStyle(document.getElementById('screen')).backgroundColor") == palette[0])
        page.give_file(demo_save)
        page.keys(*load, "3")
        cells = page.cells()
        glyph_rows = [r for r, row in enumerate(cells, 1) if any(cell[0] == "\u263c" for cell in row)]
        checks.check("the member list marks one row with the ☼ glyph", len(glyph_rows) == 1, str(glyph_rows))
        page.keys("Down")
        moved = [r for r, row in enumerate(page.cells(), 1) if any(cell[0] == "\u263c" for cell in row)]
        checks.check("Down moves the ☼ to the next row", glyph_rows and moved == [glyph_rows[0] + 1], str(moved))
        # Every cell on the grid, the glyph's too: its left edge is column 1's plus whole cells.
        row = moved[0] if moved else 1
        column = next(c for c, cell in enumerate(page.cells()[row - 1], 1) if cell[0] == "\u263c") if moved else 1
        first, glyph, after, last, *row_starts = page.cell_boxes(
            [(row, 1), (row, column), (row, column + 1), (row, 80), (1, 1), (2, 1), (25, 1)])
        width = (last[0] - first[0]) / 79
        checks.check("the ☼ cell sits on the grid of whole cells",
                     abs(glyph[0] - (first[0] + (column - 1) * width)) < 0.5 and
                     abs(after[0] - (first[0] + column * width)) < 0.5, f"{first} {glyph} {after} {width}")
        rows_top = [box[1] for box in row_starts]
        checks.check("rows are one line apart", abs((rows_top[2] - rows_top[0]) - 24 * (rows_top[1] - rows_top[0])) < 0.5)


def case_a_short_window_shows_24_rows(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        # The frame's height for 24 rows of the smallest readable font but not 25 (8 px, rows of
        # 1.2 em): the window's height less what the file bar and the keys take.
        around = page.js("const f = document.getElementById('frame').getBoundingClientRect();"
                         "return window.innerHeight - f.height;")
        page.set_viewport(1280, int(around + 24 * 9.6 + 4))
        checks.check("a window that fits 24 readable rows shows 24",
                     page.wait_until("questmoorPage.rowsShown() === 24"),
                     str(page.js("return questmoorPage.rowsShown()")))
        page.wait_idle()
        checks.check("the 25th row is not shown",
                     page.js("return document.getElementById('screen').children[24].offsetHeight") == 0)
        screen, _, _ = linux_run(binary, work, [])
        same_screen(checks, "the menu in 24 rows (its row 25 is empty)", page, screen)
        page.set_viewport(1280, 800)
        checks.check("a taller window shows 25 rows again", page.wait_until("questmoorPage.rowsShown() === 25"))
        page.wait_idle()
        page.give_file(demo_save)
        page.keys(*load, "3")
        screen, _, _ = linux_run(binary, work, load + ["3"])
        same_screen(checks, "the member list drawn whole after the resize", page, screen)


# Every cell as the player sees it: its text, its colour (a blank has none to see), what is
# behind it (the text cursor) and its underline (a row a tap chose), as the element that shows
# it has them.
looks = cell_script + """
    return screenRows().map((row) => [...row.childNodes].map((node) => {
      const style = getComputedStyle(shownBy(node));
      const text = node.textContent;
      return [text, text.trim() === '' ? null : style.color, style.backgroundColor, style.textDecorationLine];
    }));"""


def case_each_cell_shows_what_was_last_drawn_in_it(checks, work, server, page_name, binary):
    """A cell looks the same however the screen came to it: after keys that move the ☼ and colour
    rows anew, and an answer typed (its text cursor moving on), each cell is as the same screen
    drawn whole from blank (a window too short for all rows blanks it, and the editor draws it
    again; a taller one again)."""
    keys = load + ["3", "Down", "Enter", "Down", "Down", "Enter", "4", "2"]
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*keys)
        screen, _, _ = linux_run(binary, work, keys)
        same_screen(checks, "the answer being typed", page, screen)
        drawn_on = page.js(looks)
        cursor_cells = [(r, c) for r, row in enumerate(drawn_on, 1) for c, cell in enumerate(row, 1)
                        if cell[2] != "rgba(0, 0, 0, 0)"]
        checks.check("one cell shows the text cursor", len(cursor_cells) == 1, str(cursor_cells))
        around = page.js("const f = document.getElementById('frame').getBoundingClientRect();"
                         "return window.innerHeight - f.height;")
        page.set_viewport(1280, int(around + 24 * 9.6 + 4))
        checks.check("a short window shows 24 rows", page.wait_until("questmoorPage.rowsShown() === 24"))
        page.wait_idle()
        page.set_viewport(1280, 800)
        checks.check("a taller one 25 again", page.wait_until("questmoorPage.rowsShown() === 25"))
        page.wait_idle()
        same_screen(checks, "the answer drawn whole", page, screen)
        drawn_whole = page.js(looks)
        differ = [(r, c, a, b) for r, (row_a, row_b) in enumerate(zip(drawn_on, drawn_whole), 1)
                  for c, (a, b) in enumerate(zip(row_a, row_b), 1) if a != b]
        checks.check("each cell looks as when the screen is drawn whole", not differ and len(drawn_on) == len(drawn_whole),
                     str(differ[:6]))


# Window widths from a small phone to a large screen, among them those at which WebKit's whole-
# pixel cells once overflowed the window.
fit_widths = [360, 400, 447, 460, 600, 700, 800, 1024, 1100, 1280, 1366, 1600, 1920, 2560]
fit_measure = cell_script + """
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const frame = document.getElementById('frame').getBoundingClientRect();
    const keys = document.getElementById('keys').getBoundingClientRect();
    const lastRow = screen.children[questmoorPage.rowsShown() - 1].getBoundingClientRect();
    return {left: box.left, right: box.right, bottom: Math.max(box.bottom, lastRow.bottom), lastCell: cellRect(1, 80).right,
            firstCell: cellRect(1, 1).left, frameBottom: frame.bottom, keysTop: keys.top,
            window: innerWidth, scrollWidth: document.documentElement.scrollWidth,
            font: parseFloat(getComputedStyle(screen).fontSize), rows: questmoorPage.rowsShown()};"""


def fits(box):
    # A hundredth of a pixel over is the engine's arithmetic, not a cell cut off.
    return (box["left"] >= 0 and box["firstCell"] >= 0 and box["right"] <= box["window"] + 0.01
            and box["lastCell"] <= box["window"] + 0.01 and box["scrollWidth"] <= box["window"]
            and box["bottom"] <= box["frameBottom"] + 0.5 and box["bottom"] <= box["keysTop"] + 0.5)


def case_the_screen_fits_every_width(checks, work, server, page_name, binary):
    """At each width the 80 columns are inside the window, with no scroll bar, above the keys;
    and the screen fits again when the note under the keys grows."""
    narrowest = getattr(engine(), "narrowest", 360)
    table = [f"{'width':>6} {'font px':>8} {'screen':>15} {'rows':>5}  {engine().engine}"]
    with open_page(work, 1280, 800) as page:
        page.open(server.url(page_name))
        for width in [w for w in fit_widths if w >= narrowest]:
            page.set_viewport(width, 800)
            page.wait_until(f"innerWidth === {width}")
            page.js_async("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));")
            box = page.js(fit_measure)
            table.append(f"{width:>6} {box['font']:>8.2f} {box['firstCell']:>7.1f}-{box['lastCell']:<7.1f} {box['rows']:>5}")
            checks.check(f"at {width} px the 80 columns are inside the window, no scroll bar", fits(box), str(box))
        page.set_viewport(1280, 600)
        page.wait_until("innerWidth === 1280")
        # A note of several lines under the keys (as after the first save by download) takes
        # height from the screen's space.
        page.js("questmoorPage.log(arguments[0])", "A note of many words. " * 60)
        page.js_async("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));")
        box = page.js(fit_measure)
        checks.check("after a long note the screen fits its smaller space, above the keys", fits(box), str(box))
    print("\n".join(table))
    (artifacts() / f"widths-{engine().engine}.txt").write_text("\n".join(table) + "\n")


# The screen as laid out: its font, its box, its first and last columns, the page's scroll width
# and the line that says to turn the phone ('' where it is not shown, None where there is none).
layout_measure = cell_script + """
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const turn = document.getElementById('turn');
    const turnBox = turn && turn.getBoundingClientRect();
    return {font: parseFloat(getComputedStyle(screen).fontSize), left: box.left, right: box.right,
            top: box.top, bottom: box.bottom, firstCell: cellRect(1, 1).left,
            lastCell: cellRect(1, 80).right, innerWidth,
            scrollWidth: document.documentElement.scrollWidth,
            hint: turn === null ? null : turnBox.height > 0 && turnBox.bottom <= innerHeight ? turn.textContent : ''};"""


def settled_layout(page, width, height):
    """The layout in a window of that size. A phone's browser widens its page to what overflows
    it (innerWidth grows): the window's width is the one set."""
    page.set_viewport(width, height)
    page.wait_until(f"innerWidth === {width} && innerHeight === {height}")
    page.js_async("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));")
    page.wait_idle()
    return dict(page.js(layout_measure), window=width)


def no_sideways_scroll(box):
    return box["scrollWidth"] <= box["window"] and box["innerWidth"] == box["window"]


def all_columns_inside(box):
    return box["firstCell"] >= 0 and box["lastCell"] <= box["window"] + 0.01 and no_sideways_scroll(box)


def seen_characters(page, width, linux_screen):
    """The cells that hold a character of the Linux program's screen (not its report of the end
    of the keys) that are not shown whole inside the window, with their boxes."""
    places = []
    for number, row in enumerate((linux_screen.split("\n") + [""] * 25)[:25], 1):
        start = len(end_of_keys) if row.startswith(end_of_keys) else 0
        places += [(number, column) for column, character in enumerate(row, 1)
                   if column > start and column <= 80 and not character.isspace()]
    seen = page.cells_seen(places)
    return places, [(place, box) for place, (box, shown) in zip(places, seen)
                    if not shown or box[0] < -0.01 or box[2] > width + 0.01]


# WebKit's driver has no touch screen to emulate.
@only("chromium", "firefox")
def case_a_phone_upright_shows_the_columns_in_use(checks, work, server, page_name, binary):
    """Upright on a touch screen the text is sized to the columns the screen uses, each of them
    seen, and a line says that on its side the phone shows more; on its side, and with a mouse,
    the screen shows all 80 columns."""
    figures = [f"{'screen':<16} {'80 columns':>10} {'upright':>8}  {engine().engine} 360x740"]
    # What a mouse's page of the same sizes shows: the 80 columns fitted.
    with open_page(work, 360, 740) as page:
        page.open(server.url(page_name))
        narrow = settled_layout(page, 360, 740)
        side = settled_layout(page, 740, 360)
        desk = settled_layout(page, 1280, 800)
        checks.check("with a mouse no line asks to turn anything", all(box["hint"] in ("", None) for box in (narrow, side, desk)))
        checks.check("with a mouse the 80 columns fit upright, on the side and on a desktop",
                     all(all_columns_inside(box) for box in (narrow, side, desk)), str((narrow, side, desk)))
        figures.append(f"{'desktop 1280x800':<16} font {desk['font']:.2f} px, screen {desk['left']:.1f}-{desk['right']:.1f}"
                       f" x {desk['top']:.1f}-{desk['bottom']:.1f}")
    with open_page(work, 360, 740, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        steps = [("the main menu", []), ("the member list", load + ["3"]), ("the sheet", ["Enter"]),
                 ("the item picker", repeat(12, "Down") + ["Enter"])]
        typed = []
        for name, keys in steps:
            if keys:
                page.keys(*keys)
            typed += keys
            box = settled_layout(page, 360, 740)
            figures.append(f"{name:<16} {narrow['font']:>10.2f} {box['font']:>8.2f}")
            checks.check(f"{name}: the text is larger than with the 80 columns fitted", box["font"] > narrow["font"],
                         f"{box['font']} px against {narrow['font']} px")
            screen, _, _ = linux_run(binary, work, typed)
            same_screen(checks, name, page, screen)
            places, unseen = seen_characters(page, 360, screen)
            checks.check(f"{name}: each of the {len(places)} characters is seen inside the window", places and not unseen,
                         str(unseen[:6]))
            checks.check(f"{name}: no scrolling sideways", no_sideways_scroll(box), str(box))
            checks.check(f"{name}: the line to turn the phone is shown", "sideways" in (box["hint"] or ""), str(box["hint"]))
            if name == "the member list":
                # A key that moves the \u263c within the columns in use moves nothing else.
                before = page.cells_seen([(6, 26), (17, 35)])
                page.keys("Down")
                after = page.cells_seen([(6, 26), (17, 35)])
                # (A ☼ drawn over a blank moves the cells after it by a hundredth of a pixel.)
                moved = max(abs(a - b) for (box_a, _), (box_b, _) in zip(before, after) for a, b in zip(box_a, box_b))
                checks.check("a key that keeps the columns in use keeps the text where it was",
                             moved < 0.1 and [s for _, s in before] == [s for _, s in after], f"{before} then {after}")
                page.keys("Up")
                # A finger on a row lands on it with the columns moved: the \u263c goes to 3 Gorm.
                tap_row(page, "3 Gorm")
                screen, _, _ = linux_run(binary, work, typed + ["Down", "Up", "Down", "Down"])
                same_screen(checks, "a tap on the 3rd member, upright", page, screen)
                page.keys("Up", "Up")
                typed += ["Down", "Up", "Down", "Down", "Up", "Up"]
        violations, _ = axe_violations(page)
        checks.check("axe-core finds nothing on the item picker upright, with the line to turn", not violations,
                     "\n  ".join(violations))
        # From the file bar's first button (where Tab from the browser's address bar lands): its
        # other button, if shown, then the screen, which keeps the focus.
        page.js("document.getElementById('open').focus()")
        stops = []
        for _ in range(14):
            page.keys("Tab")
            stops.append(page.js("return document.activeElement.id || document.activeElement.dataset.key || document.activeElement.tagName"))
        reached = stops.index("screen") if "screen" in stops else len(stops)
        checks.check("the line to turn the phone is no Tab stop", "turn" not in stops and reached < len(stops)
                     and set(stops[reached:]) == {"screen"} and page.js("return document.getElementById('open').tabIndex") == 0,
                     str(stops))
        # On its side: the 80 columns as a mouse's page of that size shows them, and no line.
        page.keys("Esc")
        turned = settled_layout(page, 740, 360)
        figures.append(f"{'on its side':<16} {side['font']:>10.2f} {turned['font']:>8.2f}  (740x360)")
        checks.check("on its side the 80 columns fit", all_columns_inside(turned), str(turned))
        checks.check("on its side the font and the screen are those of the 80 columns fitted",
                     all(turned[key] == side[key] for key in ("font", "left", "right", "firstCell", "lastCell")),
                     f"{turned} against {side}")
        checks.check("on its side no line asks to turn the phone", turned["hint"] == "", str(turned["hint"]))
        screen, _, _ = linux_run(binary, work, typed + ["Esc"])
        same_screen(checks, "the sheet on its side", page, screen)
    print("\n".join(figures))
    (artifacts() / f"upright-{engine().engine}.txt").write_text("\n".join(figures) + "\n")


def case_screenshots(checks, work, server, page_name, binary):
    narrowest = getattr(engine(), "narrowest", 360)
    for width, height in [(1280, 800), (1024, 768), (max(360, narrowest), 740)]:
        folder = work / f"shots{width}"
        folder.mkdir()
        page = open_page(folder, width, height, touch=width < 500 and engine().touch_capable)
        try:
            page.open(server.url(page_name))
            page.give_file(demo_save)
            shots = []
            prefix = f"{engine().engine}-"
            shots.append(page.screenshot(f"{prefix}menu-{width}x{height}.png"))
            page.keys(*load, "3", "Enter")
            sheet = page.text()
            shots.append(page.screenshot(f"{prefix}sheet-{width}x{height}.png"))
            page.keys(*repeat(12, "Down"), "Enter")  # from Sex/Class to item slot 1
            checks.check(f"the item picker is shown at {width}x{height}", "Broad Sword" in page.text() and
                         page.text() != sheet)
            shots.append(page.screenshot(f"{prefix}item-picker-{width}x{height}.png"))
            for shot in shots:
                checks.check(f"{shot.name} taken", shot.stat().st_size > 1000)
            box = page.js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.right, r.top, r.bottom];")
            checks.check(f"at {width}x{height} the screen is inside the window",
                         box[0] >= 0 and box[1] <= width and box[3] <= height, str(box))
        finally:
            page.close()


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
