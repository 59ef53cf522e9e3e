#!/usr/bin/python3
"""The page's keys: those the editor does not use stay the browser's, the on-screen keys and
taps and swipes on a phone, and text as people type it."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (demo_save, engine, linux_run, load, only, open_page, repeat, run_cases,  # noqa: E402
                          same_screen, tap_row)


def case_keys_the_editor_does_not_use_stay_the_browsers(checks, work, server, page_name, binary):
    """F6 (the address bar), F11 (full screen), F12 (the developer tools) and Alt with a letter or
    an arrow are the browser's (F2 to F10: taps_test.py): the page neither takes them from it nor types them."""
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        to_name = load + ["3", "Enter", "Up", "Enter"]
        page.keys(*to_name)
        page.js("window.questmoorPrevented = []")
        page.keys("Alt+d", "Alt+Left", "Bo")
        screen, _, _ = linux_run(binary, work, to_name + ["Bo"])
        same_screen(checks, "at the name prompt Alt+D types nothing: the answer is what was typed", page, screen)
        prevented = page.js("return window.questmoorPrevented")
        checks.check("Alt+D and Alt+Left are left to the browser",
                     [done for key, done in prevented if key in ("d", "ArrowLeft")] == [False, False], str(prevented))
        page.keys("Enter", "F6", "F12")
        prevented = dict((key, done) for key, done in page.js("return window.questmoorPrevented"))
        checks.check("F6 and F12 are left to the browser", prevented.get("F6") is False and prevented.get("F12") is False,
                     str(prevented))
        screen, _, _ = linux_run(binary, work, to_name + ["Bo", "Enter"])
        same_screen(checks, "the name taken; F6 and F12 changed nothing on the screen", page, screen)


# WebKit's driver has no touch screen to emulate.
@only("chromium", "firefox")
def case_touch_keys_on_a_phone(checks, work, server, page_name, binary):
    with open_page(work, 360, 740, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        box = page.js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.right, r.bottom];")
        checks.check("the 80 columns fit in 360 pixels", box[0] >= 0 and box[1] <= 360, str(box))
        keys_box = page.js("const r = document.getElementById('keys').getBoundingClientRect(); return [r.top, r.bottom];")
        checks.check("the on-screen keys are under the screen, on the page", box[2] <= keys_box[0] and keys_box[1] <= 740,
                     f"{box} {keys_box}")

        def tap(*names):
            for name in names:
                # The on-screen keys carry the browser's names of the keys they stand for.
                key = {"enter": "Enter", "down": "ArrowDown", "up": "ArrowUp", "escape": "Escape", "help": "F1"}.get(name, name)
                page.tap(f"#keys button[data-key='{key}']")
                page.wait_idle()

        tap("1")
        checks.check("the device keyboard is asked for at the prompt",
                     page.js("return document.activeElement.id") == "answer")
        page.type_on_device("demo.sav")
        tap("enter", "3", "enter", "down", "enter")
        page.type_on_device("77")
        tap("enter", "escape", "escape", "2")
        checks.check("the download is offered", "The edited file is offered as a download:" in page.text(), page.text())
        keys = load + ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc", "2"]
        screen, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"])
        checks.check("the on-screen keys save the Linux program's bytes", page.download("demo.sav") == linux_bytes)
        tap("enter")
        menu = page.text()
        tap("help")
        checks.check("F1 on the screen keys shows the help", page.text() != menu, page.text())
        tap("escape")
        checks.check("and Esc goes back to the menu", page.text() == menu)
        # The phone turned on its side: the whole screen and every key still on the page.
        page.set_viewport(740, 360)
        checks.check("on its side the screen fits the phone's width", page.wait_until(
            "document.getElementById('screen').getBoundingClientRect().bottom <= 360"
            " && document.getElementById('keys').getBoundingClientRect().bottom <= 360"),
            str(page.js("return [document.getElementById('screen').getBoundingClientRect().bottom,"
                        " document.getElementById('keys').getBoundingClientRect().bottom]")))
        page.wait_idle()
        checks.check("and still shows the menu whole", page.text() == menu, page.text())


# WebKit's driver has no touch screen to emulate.
@only("chromium", "firefox")
def case_touch_taps_rows_and_swipes_pages(checks, work, server, page_name, binary):
    with open_page(work, 740, 360, touch=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.tap("#keys button[data-key='1']")
        page.wait_idle()
        page.type_on_device("demo.sav")
        page.tap("#keys button[data-key='Enter']")
        page.wait_idle()
        typed = list(load)
        # Each step: what the finger does, the keys it stands for, what the screen shows then.
        steps = [
            ("a tap on 3 Edit of the menu presses 3", lambda: tap_row(page, "3 Edit"), ["3"]),
            ("a tap on the 3rd member moves the \u263c there", lambda: tap_row(page, "3 Gorm"), ["Down", "Down"]),
            ("a second tap on it is Enter: the sheet", lambda: tap_row(page, "3 Gorm"), ["Enter"]),
            ("a tap on Strength moves the \u263c there", lambda: tap_row(page, "Strength"), ["Down"]),
            ("a second tap on it is Enter: the number's limit", lambda: tap_row(page, "Strength"), ["Enter"]),
        ]
        for name, finger, keys in steps:
            finger()
            typed += keys
            screen, _, _ = linux_run(binary, work, typed)
            same_screen(checks, name, page, screen)
        checks.check("the number editor shows its limit", "Limit" in page.text(), page.text())
        page.type_on_device("77")
        page.tap("#keys button[data-key='Enter']")
        page.wait_idle()
        typed += ["77", "Enter"]
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, "the sheet with the strength typed", page, screen)
        checks.check("the sheet shows the strength 77", any("Strength    : 77" in row for row in page.rows()), page.text())

        # The item list: opened by two taps on the first item slot, then paged by swipes.
        for name, keys in [("a tap on Item Slot 1", repeat(11, "Down")), ("a second tap opens the item list", ["Enter"])]:
            tap_row(page, "Item Slot 1")
            typed += keys
            screen, _, _ = linux_run(binary, work, typed)
            same_screen(checks, name, page, screen)
        opened = page.text()
        line, column = tap_row(page, "Club")  # the second item: the \u263c moves there
        typed += ["Down"]
        left, top, width = page.cell_box(line, column)
        bottom = page.cell_box(line + 6, column)[1]
        for name, (from_y, to_y), keys in [("a swipe up pages the item list down", (bottom, top), ["PgDn"]),
                                           ("a swipe down pages it back up", (top, bottom), ["PgUp"])]:
            page.swipe(left + width / 2, from_y, to_y)
            page.wait_idle()
            typed += keys
            screen, _, _ = linux_run(binary, work, typed)
            if same_screen(checks, name, page, screen) and keys == ["PgDn"]:
                checks.check("and the list shows other items", page.text() != opened, page.text())
        tap_row(page, "Club")
        typed += ["Enter"]
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, "a tap on the item where the \u263c is chooses it", page, screen)
        checks.check("the first item slot holds the Club", any("Item Slot 1 :Club" in row for row in page.rows()),
                     page.text())
        page.keys("Esc", "Esc", "2")
        typed += ["Esc", "Esc", "2"]
        checks.check("the download is offered", "The edited file is offered as a download:" in page.text(), page.text())
        _, linux_bytes, _ = linux_run(binary, work, typed + ["x", "4"])
        checks.check("the edits changed the file", linux_bytes != demo_save.read_bytes())
        checks.check("the taps save the Linux program's bytes", page.download("demo.sav") == linux_bytes)

    # A mouse is no finger: its click on a row moves nothing (the text stays selectable).
    with open_page(work, 1280, 800) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3")
        before = page.text()
        line = next(number for number, row in enumerate(page.rows(), 1) if "4 Ilse" in row)
        page.click_cell(line, page.rows()[line - 1].index("Ilse") + 1)
        page.wait_idle()
        checks.check("a mouse click on a member's row moves nothing", page.text() == before, page.text())


def prompt_row(page, prompt):
    """The row that holds a prompt, as shown (trailing blanks dropped), or None."""
    return next((row.strip() for row in page.rows() if row.strip().startswith(prompt)), None)


def press_on_screen_key(page, key):
    """One of the page's own keys, by a finger where the engine can be a touch screen, else by
    the mouse."""
    selector = f"#keys button[data-key='{key}']"
    if page.touch:
        page.tap(selector)
    else:
        page.click(selector)
    page.wait_idle()


# A phone's keyboard as each engine's driver can give it: Chromium's own input method, its
# delete and its clipboard by its DevTools protocol; in Firefox and WebKit, whose drivers have no
# input method, the composing keyboard's and the delete key's event sequence (page_harness.py),
# text put in without keys, and the clipboard written for real and pasted with a real Ctrl-V.
# WebKit's driver has no touch screen: there the answer field gets the focus as a tap on it gives.
def case_typing_as_people_type(checks, work, server, page_name, binary):
    touch = engine().touch_capable
    with open_page(work, max(360, getattr(engine(), "narrowest", 360)), 740, touch=touch) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        press_on_screen_key(page, "1")
        if touch:
            checks.check("the device keyboard is asked for at the prompt",
                         page.js("return document.activeElement.id") == "answer")
        else:
            page.js("document.getElementById('answer').focus()")
        # A composing keyboard: the word comes again whole at each letter, one letter changed by
        # its suggestions, then committed; the extension typed without composing.
        page.compose(["d", "de", "dem", "demi", "demo"], "demo")
        checks.check("a composed word is typed once, as committed", prompt_row(page, "Load what file?") ==
                     "Load what file? demo", str(prompt_row(page, "Load what file?")))
        page.insert_text(".sax")
        page.device_delete()
        checks.check("the device keyboard's delete, on an empty field, is a Backspace",
                     prompt_row(page, "Load what file?") == "Load what file? demo.sa" and
                     page.js("return document.getElementById('answer').value") == "",
                     str(prompt_row(page, "Load what file?")))
        page.put_on_clipboard("v\nsecond line")
        page.keys("Control+v")
        checks.check("a paste types its first line into the answer",
                     prompt_row(page, "Load what file?") == "Load what file? demo.sav",
                     str(prompt_row(page, "Load what file?")))
        press_on_screen_key(page, "Enter")
        screen, _, _ = linux_run(binary, work, load)
        same_screen(checks, "the file named so loaded", page, screen)


def case_keys_left_to_the_browser(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1")
        asked = page.text()
        page.js("history.pushState({}, ''); window.questmoorPrevented = [];")
        page.keys("F6", "F11", "F12")
        page.keys("Alt+d", "Alt+1", "Alt+Left", "Alt+Right", "Alt+Home")
        prevented = page.js("return window.questmoorPrevented")
        kept = [key for key, done in prevented if done and key != "Alt"]
        checks.check("F6, F11, F12 and Alt with d, 1, Left, Right, Home reach the browser", not kept and
                     len(prevented) >= 8, str(prevented))
        checks.check("and none of them typed or moved anything on the screen", page.text() == asked,
                     str(prompt_row(page, "Load what file?")))
        checks.check("the page is still there", page.js("return typeof questmoorPage") == "object")
        # Ctrl-V with the focus on the screen (a keyboard, no answer field) types too.
        page.put_on_clipboard("demo.sav")
        page.keys("Control+v")
        checks.check("Ctrl-V types the clipboard into the answer",
                     prompt_row(page, "Load what file?") == "Load what file? demo.sav",
                     str(prompt_row(page, "Load what file?")))
        page.keys("Enter")
        screen, _, _ = linux_run(binary, work, load)
        same_screen(checks, "the pasted name loaded", page, screen)
        # Where no answer is asked a paste types nothing: the menu stays as it is.
        menu = page.text()
        page.keys("Control+v")
        checks.check("a paste at the menu presses nothing", page.text() == menu)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
