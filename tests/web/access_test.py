#!/usr/bin/python3
"""The page for every player: the screen heard by a screen reader, every screen checked for
accessibility and reached by the keyboard, and the browser's zoom enlarging the text."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (Failed, axe_violations, demo_save, edit_steps, engine, given_in_place, linux_run,  # noqa: E402
                          load, open_page, palette, rewrite_in_place, run_cases, same_screen)


# What the live region says, each time it changes, from before the first key.
said_log = """
    window.questmoorSaid = [];
    new MutationObserver(() => questmoorSaid.push(document.getElementById('said').textContent))
      .observe(document.getElementById('said'), {childList: true, characterData: true, subtree: true});
"""


# The changed-file question comes only where the page saves in place, which needs the File
# System Access API (Chromium): the other engines save by download, and their case says the
# download's lines instead of that question and "Save complete!".
def case_screen_reader_hears_the_screen(checks, work, server, page_name, binary):
    in_place = engine().engine == "chromium"
    with open_page(work) as page:
        page.open(server.url(page_name))
        said = page.js("const s = document.getElementById('said'); return s && [s.getAttribute('aria-live'), s.textContent]")
        checks.check("a polite live region says the menu", said and said[0] == "polite" and
                     "Questmoor Savestate Editor" in said[1] and "1 Load" in said[1], str(said))
        if not said:
            raise Failed("the page has no live region")
        page.js(said_log)
        if in_place:
            given_in_place(page, "demo.sav", demo_save.read_bytes())
        else:
            page.give_file(demo_save)
        page.keys("1")
        checks.check("the listing and its prompt are said",
                     "Load what file?" in page.js("return questmoorSaid.at(-1)") and
                     "demo    .sav" in page.js("return questmoorSaid.at(-1)"), str(page.js("return questmoorSaid")))
        page.keys("demo.sav")
        typed = page.js("return questmoorSaid.length")
        checks.check("the typing of an answer is not said again letter by letter", typed == 1,
                     str(page.js("return questmoorSaid")))
        page.keys("Enter", "3")
        before = page.js("return questmoorSaid.length")
        page.keys("Down", "Down", "Up")
        moves = page.js("return questmoorSaid.slice(arguments[0])", before)
        checks.check("each move of the ☼ says the row it moved to, and only that row",
                     [said.rstrip() for said in moves] == ["2 Wenna", "3 Gorm", "2 Wenna"], str(moves))
        page.keys("Enter", "Down", "Enter")
        checks.check("a field's prompt is said", "Limit = 255 ?" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid.slice(arguments[0])", before)))
        page.keys("99", "Enter")
        checks.check("the changed field is said", "99" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid.at(-1)")))
        page.keys("Esc", "Esc")
        if in_place:
            rewrite_in_place(page, "demo.sav", [[5000, 0xAB]])
            page.keys("2")
            checks.check("the changed-file question is said",
                         "The file has changed on disk since it was loaded." in page.js("return questmoorSaid.at(-1)"),
                         str(page.js("return questmoorSaid.at(-1)")))
            page.keys("Y")
            checks.check("Save complete is said", "Save complete! press  buttons!" in page.js("return questmoorSaid.at(-1)"),
                         str(page.js("return questmoorSaid.at(-1)")))
        else:
            page.keys("2")
            last = page.js("return questmoorSaid.at(-1)")
            checks.check("the download's lines are said", "The edited file is offered as a download:" in last and
                         "demo.sav" in last and "Check that the browser kept it before you leave." in last, last)
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.js(said_log)
        page.give_file(demo_save)
        page.keys("1", "nothere.sav", "Enter")
        checks.check("File not found is said", "File not found" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid")))


def tab_round(page):
    """Tab from the screen until the focus is on it again (at most 20 stops): each stop's name,
    size, opacity, visibility and whether it is inside the window."""
    page.js("document.getElementById('screen').focus()")
    stops = []
    for _ in range(20):
        page.keys("Tab", idle=False)
        stop = page.js("""const e = document.activeElement; const r = e.getBoundingClientRect();
                          const s = getComputedStyle(e);
                          return [e.id || e.dataset.key || e.tagName, r.width, r.height, Number(s.opacity),
                                  s.visibility, r.right > 0 && r.bottom > 0 && r.left < innerWidth && r.top < innerHeight];""")
        stops.append(stop)
        if stop[0] == "screen":
            break
    return stops


# In Chromium the file is saved in place (through a handle), so its screens include the question
# about a file changed on disk; the other engines save by download, and the screens of that.
def case_every_screen_for_everyone(checks, work, server, page_name, binary):
    in_place = engine().engine == "chromium"
    incomplete = set()
    screens = []

    def no_violation(page, name):
        violations, unsure = axe_violations(page)
        incomplete.update(unsure)
        screens.append(len(violations))
        checks.check(f"axe-core finds nothing on {name}", not violations, "\n  ".join(violations))

    with open_page(work) as page:
        page.open(server.url(page_name))
        checks.check("the page has one level-one heading", page.js("return document.querySelectorAll('h1').length") == 1)
        checks.check("the screen has a role", page.js("return document.getElementById('screen').getAttribute('role')")
                     == "application")
        no_violation(page, "the menu")
        window_focused = page.focus_window()
        # Every Tab stop, from the screen round to it again: each one is seen where it is. Safari
        # by default does not stop at buttons (WebKitGTK's MiniBrowser does): whichever stops an
        # engine makes, none is unseen and the round comes back to the screen.
        stops = tab_round(page)
        hidden = [stop for stop in stops if stop[1] < 8 or stop[2] < 8 or stop[3] == 0 or stop[4] != "visible" or not stop[5]]
        print(f"     the Tab stops: {[stop[0] for stop in stops]}")
        checks.check("no Tab stop is unseen", not hidden and stops[-1][0] == "screen",
                     f"unseen: {hidden}; stops: {[stop[0] for stop in stops]}")
        # The focus is seen where the browser's window can hold it: every engine but Firefox under
        # its driver (focus_window says why).
        if engine().engine != "firefox":
            checks.check("the browser's window has the focus", window_focused)
            outline = page.js("const s = getComputedStyle(document.getElementById('screen'));"
                              "return [document.activeElement.id, s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor];")
            checks.check("the screen with the focus shows an outline", outline[0] == "screen" and outline[1] != "none"
                         and outline[2] >= 1 and outline[3] != palette[0], str(outline))
        if in_place:
            given_in_place(page, "demo.sav", demo_save.read_bytes())
        else:
            page.give_file(demo_save)
        page.keys("1")
        no_violation(page, "the listing and its prompt")
        page.keys("demo.sav", "Enter")
        no_violation(page, "the loaded menu")
        for name, keys in edit_steps[1:]:
            page.keys(*keys)
            no_violation(page, name)
        if in_place:
            rewrite_in_place(page, "demo.sav", [[5000, 0xAB]])
            page.keys("2")
            no_violation(page, "the changed-file question")
            page.keys("Y")
            no_violation(page, "the save's confirmation")
        else:
            page.keys("2")
            checks.check("the save offers a download", "offered as a download" in page.text(), page.text())
            no_violation(page, "the file offered as a download, and the note")
        page.keys("x", "F1")
        no_violation(page, "the menu's help")
        page.keys("Esc", "4")
        no_violation(page, "the goodbye and Start again")
    # A phone's screen (where the engine's driver has touch; WebKit's window is no narrower than
    # 447 pixels and has none).
    with open_page(work, max(360, getattr(engine(), "narrowest", 360)), 740, touch=engine().touch_capable) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1", "demo.sav", "Enter", "3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2")
        no_violation(page, "a phone's screen after a save by download, with its note")
        page.keys("x", "1", "x", "1")
        page.keys("nothere.sav", "Enter")
        no_violation(page, "File not found")
    print(f"     axe-core: {len(screens)} screens, {sum(screens)} violations")
    print(f"     axe-core left for a person to judge: {sorted(incomplete)}")


def physical_text(page):
    """The screen's font size in the screen's pixels, its left and right edges, and how far the
    page scrolls to the right."""
    size, left, right, scroll_width, width = page.js(
        "const s = document.getElementById('screen'); const r = s.getBoundingClientRect();"
        "return [parseFloat(s.style.fontSize), r.left + scrollX, r.right + scrollX,"
        " document.documentElement.scrollWidth, innerWidth];")
    return size * page.device_pixels_per_css_pixel(), left, right, scroll_width, width


def case_zoom_enlarges_the_text(checks, work, server, page_name, binary):
    with open_page(work, windowed=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter")
        sizes = {}
        _, middle, high = page.zoom_levels
        for zoom in [1, middle, high, 1]:
            page.set_zoom(zoom)
            page.wait_rendered()
            page.wait_idle()
            size, left, right, scroll_width, width = physical_text(page)
            sizes.setdefault(zoom, []).append(size)
            checks.check(f"at {round(zoom * 100)} % every column can be seen: none left of the page, the page scrolls to the last",
                         left >= 0 and right <= max(scroll_width, width) + 0.5, str([left, right, scroll_width, width]))
        print(f"     the text in the screen's pixels at {', '.join(f'{round(z * 100)} %' for z in sizes)}: {sizes}")
        checks.check("zoom makes the text larger", sizes[1][0] < sizes[middle][0] < sizes[high][0], str(sizes))
        checks.check("and back at 100 % it is as it was", abs(sizes[1][0] - sizes[1][1]) < 0.3, str(sizes))
        # A screen of twice the density (the window keeps its CSS pixels): no zoom, the screen
        # fits. MiniBrowser takes its density from its display once, at start: WebKit has no
        # move to a denser screen to check.
        if hasattr(page, "set_density"):
            page.set_density(2)
            page.wait_rendered()
            page.wait_idle()
            size, left, right, scroll_width, width = physical_text(page)
            checks.check("on a screen of twice the density the screen still fits the window", right <= width + 0.5
                         and abs(size - 2 * sizes[1][0]) < 1, str([size, right, width]))
        screen, _, _ = linux_run(binary, work, load + ["3", "Enter"])
        same_screen(checks, "the sheet after the zooms", page, screen)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
