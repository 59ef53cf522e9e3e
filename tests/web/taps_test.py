#!/usr/bin/python3
"""Nothing happens to the run that the player did not mean: taps that act only as a second,
deliberate tap, drags and long presses that never act, Tab that keeps the focus on the screen,
the function keys but F1 left to the browser."""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import demo_save, engine, linux_run, load, only, open_page, repeat, run_cases, same_screen  # noqa: E402

sun = "\u263c"


def finger_on(page, line, column):
    """The middle of a cell of the screen, as the window's coordinates, and a row's height."""
    left, top, width = page.cell_box(line, column)
    height = page.cell_box(min(line + 1, 25), 1)[1] - top
    return left + width / 2, top + height / 2, height


def cell_of(page, text):
    """The line and column (from 1) of the middle of the text on the first row that shows it."""
    for line, row in enumerate(page.rows(), 1):
        found = row.find(text)
        if found >= 0:
            return line, found + len(text) // 2 + 1
    raise AssertionError(f"no row shows {text!r}:\n" + page.text())


def tap_text(page, text):
    x, y, _ = finger_on(page, *cell_of(page, text))
    page.tap_at(x, y)
    page.wait_idle()


def marked_text(page):
    """What the cells marked by a first tap show."""
    return page.js("return [...document.querySelectorAll('#screen .marked')].map((c) => c.textContent).join('')")


# WebKit's driver has no touch screen to emulate.
@only("chromium", "firefox")
def case_stray_taps_drags_and_long_presses_change_nothing(checks, work, server, page_name, binary):
    with open_page(work, 740, 360, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        # An edit by the keys (Strength 77), back at the menu, nothing saved yet.
        typed = load + ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc"]
        page.keys(*typed)

        def unchanged(name):
            screen, _, _ = linux_run(binary, work, typed)
            same_screen(checks, name, page, screen)
            checks.check(f"{name}: the run goes on", page.js("return questmoorPage.running()"))

        tap_text(page, "4 Exit")
        unchanged("one tap on 4 Exit after an edit")
        checks.check("the first tap is shown on 4 Exit", marked_text(page).strip() == "4 Exit", marked_text(page))
        tap_text(page, "2 Save")
        unchanged("one tap on 2 Save, after one on 4 Exit")
        checks.check("the mark moved to 2 Save", marked_text(page).strip() == "2 Save", marked_text(page))
        tap_text(page, "2 Save")
        typed += ["2"]
        _, linux_bytes, _ = linux_run(binary, work, typed + ["x", "4"])
        checks.check("a second tap on 2 Save saves", "The edited file is offered as a download:" in page.text(), page.text())
        checks.check("the second tap saved the Linux program's bytes", page.download("demo.sav") == linux_bytes)
        page.keys("Enter")
        typed += ["Enter"]

        # The member list: a drag of 0.9 rows and a long press on a member move nothing; a tap does.
        tap_text(page, "3 Edit")
        typed += ["3"]
        unchanged("a tap on 3 Edit presses 3")
        x, y, height = finger_on(page, *cell_of(page, "3 Gorm"))
        page.swipe(x, y - 0.45 * height, y + 0.45 * height)
        page.wait_idle()
        unchanged("a drag of 0.9 rows on 3 Gorm")
        page.hold(x, y, 0.8)
        page.wait_idle()
        unchanged("a long press on 3 Gorm")
        checks.check("neither marks a row", marked_text(page) == "", marked_text(page))
        # The first member, where the list opened with the \u263c: a first tap marks it only.
        tap_text(page, "1 Taddeo")
        unchanged("one tap on the member the list opened on")
        checks.check("the first tap is shown on its row", "1 Taddeo" in marked_text(page), marked_text(page))
        page.hold(*finger_on(page, *cell_of(page, "1 Taddeo"))[:2], 0.8)
        page.wait_idle()
        unchanged("a long press after it")
        tap_text(page, "1 Taddeo")
        typed += ["Enter"]
        unchanged("a second tap on it opens the sheet")

        # The item list opens on its first entry: one tap there chooses nothing.
        downs = cell_of(page, "Item Slot 1")[0] - cell_of(page, sun)[0]
        tap_text(page, "Item Slot 1")
        tap_text(page, "Item Slot 1")
        typed += repeat(downs, "Down") + ["Enter"]
        unchanged("two taps on Item Slot 1 open the item list")
        tap_text(page, "Cypress stick")
        unchanged("one tap on the item list's first entry")
        line, column = cell_of(page, "Club")
        x, y, height = finger_on(page, line, column)
        page.swipe(x, y - 0.45 * height, y + 0.45 * height)
        page.wait_idle()
        unchanged("a drag of 0.9 rows on its second entry")
        # A page turned by a swipe puts the \u263c on the new page's first entry: one tap there chooses nothing.
        page.swipe(x, finger_on(page, line + 6, column)[1], y)
        page.wait_idle()
        typed += ["PgDn"]
        unchanged("a swipe up pages the item list")
        tap_text(page, "Iron Claw")
        unchanged("one tap on the first entry after the page turned")
        tap_text(page, "Iron Claw")
        typed += ["Enter"]
        unchanged("a second tap on it chooses it")
        checks.check("the slot holds it", any("Item Slot 1 :Iron Claw" in row for row in page.rows()), page.text())

        # Back at the menu: Exit takes two taps as well, and then the run ends.
        page.keys("Esc", "Esc")
        typed += ["Esc", "Esc"]
        tap_text(page, "4 Exit")
        unchanged("one tap on 4 Exit after the item chosen")
        tap_text(page, "4 Exit")
        checks.check("a second tap on 4 Exit ends the run", page.wait_until("!questmoorPage.running()"))
        typed += ["4"]
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, "the goodbye of the two taps on 4 Exit", page, screen)

    # The keys keep their meaning: 4 from the keyboard exits at once.
    with open_page(work, 740, 360, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "4")
        checks.check("the key 4 ends the run at once", page.wait_until("!questmoorPage.running()"))


def case_tab_keeps_the_focus_on_the_screen(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load)
        focus = "return document.activeElement.id"
        keys = page.js("return [...document.querySelectorAll('#keys button')].map((b) => [b.tabIndex, b.disabled,"
                       " b.closest('[aria-hidden=true], [inert]') !== null, b.textContent.trim() !== '' || b.hasAttribute('aria-label')])")
        checks.check("the on-screen keys are no Tab stops, and a screen reader still finds and presses them by name",
                     len(keys) == 10 and all(key == [-1, False, False, True] for key in keys), str(keys))
        page.keys("Tab", "Tab", "Tab", "Tab")
        checks.check("Tab four times at the menu leaves the focus on the screen", page.js(focus) == "screen", page.js(focus))
        page.keys("Enter")
        checks.check("and Enter then exits nothing", page.js("return questmoorPage.running()"))
        screen, _, _ = linux_run(binary, work, load + ["Enter"])
        same_screen(checks, "Tab four times and Enter at the menu", page, screen)
        page.keys("Shift+Tab", "Shift+Tab", "Enter")
        checks.check("Shift-Tab leaves it on the screen too", page.js(focus) == "screen", page.js(focus))
        same_screen(checks, "Shift-Tab twice and Enter at the menu", page, linux_run(binary, work, load + ["Enter", "Enter"])[0])
        typed = load + ["Enter", "Enter", "3", "Enter", "Down", "Enter", "7"]
        page.keys(*typed[len(load) + 2:], "Tab", "Enter")
        typed += ["Enter"]
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, "Tab then Enter inside an answer takes the answer as typed", page, screen)
        checks.check("the strength is 7", any(re.search(r"Strength +: 7(\s|$)", row) for row in page.rows()), page.text())
        # The answer field a touch screen types in keeps it as well.
        page.keys("Enter", "5")
        page.js("document.getElementById('answer').focus()")
        page.keys("Tab")
        checks.check("Tab in the answer field leaves the focus there", page.js(focus) == "answer", page.js(focus))
        page.keys("Enter")
        typed += ["Enter", "5", "Enter"]
        same_screen(checks, "Tab then Enter in the answer field", page, linux_run(binary, work, typed)[0])
        if engine().engine == "chromium":
            # What a screen reader is given: the on-screen keys, each a button with its name.
            tree = page.cdp("Accessibility.getFullAXTree")["nodes"]
            buttons = {node.get("name", {}).get("value") for node in tree
                       if node.get("role", {}).get("value") == "button" and not node.get("ignored")}
            checks.check("a screen reader lists every on-screen key and the page's buttons",
                         {"1", "4", "Up", "Down", "Enter", "Esc", "F1", "Open save\u2026"} <= buttons, str(buttons))


def case_function_keys_but_f1_stay_the_browsers(checks, work, server, page_name, binary):
    """F2 to F10 (reload, find, caret browsing, the menus) are not the page's: their keydown is
    not prevented and types nothing. A real F5 or F7 would reload the page or open a question
    of the browser's, so these are the page's own handler given the events."""
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3")
        before = page.text()
        prevented = page.js("""
            return ['F2', 'F3', 'F4', 'F5', 'F7', 'F8', 'F9', 'F10'].map((key) => {
              const event = new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true});
              document.getElementById('screen').dispatchEvent(event);
              return [key, event.defaultPrevented];
            });""")
        page.wait_idle()
        checks.check("F2 to F5 and F7 to F10 are left to the browser", all(not done for _, done in prevented), str(prevented))
        checks.check("and change nothing on the screen", page.text() == before, page.text())
        page.js("window.questmoorPrevented = []")
        page.keys("F1")
        checks.check("F1 is the editor's help", page.js("return window.questmoorPrevented") == [["F1", True]],
                     str(page.js("return window.questmoorPrevented")))
        screen, _, _ = linux_run(binary, work, load + ["3", "F1"])
        same_screen(checks, "F1 shows the help", page, screen)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
