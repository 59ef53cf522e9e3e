#!/usr/bin/python3
"""The web page in Chromium, Firefox and WebKit beside the Linux program: the same keys give the
same screens and the same bytes, by download and (in Chromium) in place; the page asks nothing of the network and
does nothing while it waits; the on-screen keys on a phone-sized touch screen; an iPhone's Download button, the
file offered again after Exit, and the browser's question before a page with edits in no file is left."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

from page_harness import (Failed, demo_save, end_of_keys, engine, key_bytes, linux_run, only,  # noqa: E402
                          open_page, palette, repeat, run_cases, screens_agree, served_with_script_first)

load = ["1", "demo.sav", "Enter"]

# One edit of each kind on member 1's sheet (the edit menu opens on Sex/Class, row 3), with the
# screen after each step: the name, the class picker, a number, the item picker, an undo, the
# help and back, then the gold; Esc Esc to the menu.
edit_steps = [
    ("the loaded menu", load),
    ("the member list", ["3"]),
    ("the sheet", ["Enter"]),
    ("the name prompt", ["Up", "Enter"]),
    ("the name changed", ["Bo", "Enter"]),
    ("the class picker", ["Down", "Enter"]),
    ("the class chosen", ["Down", "Down", "Enter"]),
    ("the strength prompt", ["Down", "Enter"]),
    ("the strength changed", ["99", "Enter"]),
    ("the item picker", repeat(11, "Down") + ["Enter"]),
    ("the item picker paged", ["PgDn"]),
    ("the item chosen", ["Home"] + repeat(9, "Down") + ["Enter"]),
    ("the item undone", ["u"]),
    ("the help of the sheet", ["F1"]),
    ("back from help", ["Esc"]),
    ("the gold changed", ["Up", "Enter", "65535", "Enter"]),
    ("the main menu again", ["Esc", "Esc"]),
]
edit_keys = [key for _, keys in edit_steps for key in keys]


def artifacts():
    folder = pathlib.Path(os.environ.get("QUESTMOOR_ARTIFACTS", "/tmp"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def same_screen(checks, name, page, linux_screen):
    web = page.rows()
    ok = screens_agree(web, linux_screen)
    detail = ""
    if not ok:
        detail = "web:\n" + "\n".join(web) + "\nlinux:\n" + linux_screen
    return checks.check(f"{name}: the page's screen is the Linux program's", ok, detail)


def edits_with_screens(checks, page, binary, work, save_keys):
    """The edit steps on the page, each screen compared with the Linux program's last screen
    for the same keys; gives the keys typed so far."""
    typed = []
    help_before = None
    for name, keys in edit_steps:
        if name == "the help of the sheet":
            help_before = page.cells()
        page.keys(*keys)
        typed += keys
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, name, page, screen)
        if name == "back from help":
            after = page.cells()
            checks.check("F1 and back: every cell and colour as before the help", after == help_before,
                         str([(r, c, help_before[r][c], after[r][c]) for r in range(25) for c in range(80)
                              if after[r][c] != help_before[r][c]][:8]))
    page.keys(*save_keys)
    return typed + save_keys


def given_in_place(page, name, data):
    """A file in the origin-private file system given to the page by its handle: the interface a
    picked or dropped file has in Chromium, so the page saves it in place."""
    result = page.js_async("""
        const [name, bytes] = arguments;
        const root = await navigator.storage.getDirectory();
        const handle = await root.getFileHandle(name, {create: true});
        const writer = await handle.createWritable();
        await writer.write(new Uint8Array(bytes));
        await writer.close();
        questmoorPage.giveFile(handle);
        document.getElementById('screen').focus();
        return 'ok';""", name, list(data))
    if result != "ok":
        raise Failed(f"the origin-private file was not made: {result}")


def in_place_bytes(page, name):
    result = page.js_async("""
        const root = await navigator.storage.getDirectory();
        const file = await (await root.getFileHandle(arguments[0])).getFile();
        return [...new Uint8Array(await file.arrayBuffer())];""", name)
    if isinstance(result, str):
        raise Failed(result)
    return bytes(result)


def rewrite_in_place(page, name, changes):
    """Another program writes the file while the editor holds it loaded: bytes at offsets."""
    result = page.js_async("""
        const [name, changes] = arguments;
        const root = await navigator.storage.getDirectory();
        const handle = await root.getFileHandle(name);
        const writer = await handle.createWritable({keepExistingData: true});
        for (const [offset, value] of changes) await writer.write({type: 'write', position: offset, data: new Uint8Array([value])});
        await writer.close();
        return 'ok';""", name, changes)
    if result != "ok":
        raise Failed(result)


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
        first = page.cell_box(row, 1)
        glyph = page.cell_box(row, column)
        after = page.cell_box(row, column + 1)
        last = page.cell_box(row, 80)
        width = (last[0] - first[0]) / 79
        checks.check("the ☼ cell sits on the grid of whole cells",
                     abs(glyph[0] - (first[0] + (column - 1) * width)) < 0.5 and
                     abs(after[0] - (first[0] + column * width)) < 0.5, f"{first} {glyph} {after} {width}")
        rows_top = [page.cell_box(r, 1)[1] for r in (1, 2, 25)]
        checks.check("rows are one line apart", abs((rows_top[2] - rows_top[0]) - 24 * (rows_top[1] - rows_top[0])) < 0.5)


def case_edits_and_save_by_download_match_linux(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        typed = edits_with_screens(checks, page, binary, work, ["2"])
        screen, _, _ = linux_run(binary, work, typed)
        rows = page.rows()
        # A page cannot see whether the browser kept a download: the screen says what happened
        # (the file offered, under the name the browser keeps) instead of "Save complete!".
        checks.check("a download is never called a save complete", not any("Save complete" in row for row in rows),
                     "\n".join(rows))
        checks.check("in its place: the file offered as a download, its name, what to check",
                     [row[14:] for row in rows[14:17]] == ["The edited file is offered as a download:", "demo.sav",
                                                          "Check that the browser kept it before you leave."],
                     "\n".join(rows[14:17]))
        linux_rows = (screen.split("\n") + [""] * 25)[:25]
        checks.check("every other row is the Linux program's",
                     screens_agree(rows[:14] + rows[17:], "\n".join(linux_rows[:14] + linux_rows[17:])))
        note = page.js("return document.getElementById('note').textContent")
        checks.check("the note under the keys names the download and says to check it",
                     "named demo.sav" in note and "check that it is there" in note, note)
        page.keys("x", "4")
        goodbye, linux_bytes, status = linux_run(binary, work, typed + ["x", "4"])
        same_screen(checks, "the goodbye", page, goodbye)
        web_bytes = page.download("demo.sav")
        (artifacts() / "linux-download-case.sav").write_bytes(linux_bytes)
        (artifacts() / "web-download.sav").write_bytes(web_bytes)
        checks.check("the Linux program ended with 0", status == 0)
        checks.check("the edits changed the file", linux_bytes != demo_save.read_bytes())
        checks.check("the downloaded file's bytes are the Linux program's", web_bytes == linux_bytes)
        # After Exit the edits are in that download only, which the page cannot see kept.
        downloaded_again(checks, page, linux_bytes)
        checks.check("Start again is offered", page.js("return !document.getElementById('again-row').hidden"))
        errors = page.console_errors()
        checks.check("the browser's console holds no error", not errors, str(errors))
        page.click("#again")
        page.wait_idle()
        menu, _, _ = linux_run(binary, work, [])
        same_screen(checks, "Start again", page, menu)


# What Safari tells of itself on an iPhone, on an iPad, and on iPadOS and a Mac (iPadOS says it is
# a Mac; only its touch screen tells them apart).
iphone_agent = ("Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 "
                "(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1")
ipad_agent = ("Mozilla/5.0 (iPad; CPU OS 16_7 like Mac OS X) AppleWebKit/605.1.15 "
              "(KHTML, like Gecko) Version/16.6 Mobile/15E148 Safari/604.1")
mac_agent = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
             "(KHTML, like Gecko) Version/17.5 Safari/605.1.15")
tap_lines = ["Tap Download under the keys to get the edited file:", "demo.sav",
             "Check that the browser kept it before you leave."]
offer_shown = "const b = document.getElementById('offer'); return b && !b.closest('[hidden]') ? b.textContent : null"


# Where each download the page starts by a link's click comes from: the event being handled then
# (Safari on an iPhone keeps a download only when it starts inside the tap's own event, a
# trusted click), or none at all (it started after awaits, once the tap was over).
watch_downloads = """
window.downloadsStarted = [];
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {
  if (this.download) downloadsStarted.push(window.event ? window.event.type + (window.event.isTrusted ? ' by the player' : ' by a script') : 'outside any event');
  return click.call(this);
};"""


def downloads_started(page):
    return page.js("return downloadsStarted.splice(0)")


def press_offer(page):
    """The page's Download button pressed as its device presses it: a finger on a touch screen,
    else a click."""
    if page.js(offer_shown) is None:
        raise Failed("no Download button is shown:\n" + str(page.js("return document.getElementById('end').innerText")))
    if page.touch:
        page.tap("#offer")
    else:
        page.click("#offer")


def downloaded_again(checks, page, expected):
    """After Exit: the note says the page could not see whether the browser kept the file, and
    its button downloads the same bytes again."""
    note = page.js("return document.getElementById('note').textContent")
    checks.check("after Exit the note says the page could not see whether the browser kept demo.sav",
                 "could not see whether the browser kept demo.sav" in note, note)
    page.forget_downloads()
    press_offer(page)
    checks.check("after Exit its button downloads the same bytes again", page.download("demo.sav") == expected)


def saved_by_tap_screen(checks, page, binary, work, typed, when):
    """Rows 15-17 tell to tap Download, every other row is the Linux program's. (That the save
    downloaded nothing itself is checked once the tap's own download is in: see only_the_taps.)"""
    rows = page.rows()
    checks.check(f"{when}: rows 15-17 tell to tap Download and name the file", [row[14:] for row in rows[14:17]] == tap_lines,
                 "\n".join(rows[14:17]))
    screen, linux_bytes, _ = linux_run(binary, work, typed)
    linux_rows = (screen.split("\n") + [""] * 25)[:25]
    checks.check(f"{when}: every other row is the Linux program's",
                 screens_agree(rows[:14] + rows[17:], "\n".join(linux_rows[:14] + linux_rows[17:])), "\n".join(rows))
    checks.check(f"{when}: the Download button names the file", page.js(offer_shown) == "Download demo.sav",
                 str(page.js(offer_shown)))
    return linux_bytes


def only_the_taps(checks, page, when):
    """Once the tap's download is in, the folder holds it alone: a download the save had started
    itself, before the tap, would be there beside it (demo (1).sav, demo(1).sav)."""
    checks.check(f"{when}: the folder holds only the tap's download, the save downloaded nothing itself",
                 page.downloaded() == ["demo.sav"], str(page.downloaded()))


# Safari on an iPhone drops a download that does not start straight from a tap: there the save
# offers the file on a button, and the button's tap downloads it.
def case_a_phone_downloads_from_a_tap(checks, work, server, page_name, binary):
    touch = engine().touch_capable
    with open_page(work, 450, 900, touch=touch, user_agent=iphone_agent) as page:
        page.open(server.url(page_name))
        page.js(watch_downloads)
        page.give_file(demo_save)
        first = load + ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc", "2"]
        page.keys(*first)
        first_bytes = saved_by_tap_screen(checks, page, binary, work, first, "the first save")
        started = downloads_started(page)
        checks.check("the save started no download of its own", started == [], str(started))
        height = page.js("return document.getElementById('offer').getBoundingClientRect().height")
        checks.check("the button is large enough for a finger", height >= 44, str(height))
        press_offer(page)
        checks.check("its tap downloads the Linux program's bytes", page.download("demo.sav") == first_bytes)
        only_the_taps(checks, page, "the first save")
        started = downloads_started(page)
        checks.check("the download started inside the tap's own event", started == ["click by the player"], str(started))
        checks.check("the edit is in them", first_bytes != demo_save.read_bytes())
        checks.check("the screen has the keys again", page.js("return document.activeElement.id") == "screen",
                     str(page.js("return document.activeElement.id")))
        page.forget_downloads()
        second = first + ["Enter", "3", "Enter", "Down", "Enter", "55", "Enter", "Esc", "Esc", "2"]
        page.keys(*second[len(first):])
        second_bytes = saved_by_tap_screen(checks, page, binary, work, second, "the second save")
        checks.check("the second save's bytes differ from the first's", second_bytes != first_bytes)
        # From the keyboard too: Tab from the last key reaches the button. Where the window has
        # the system's focus (headless Firefox and WebKit under Xvfb give it none, so no element
        # matches :focus and Enter on a button presses nothing in Firefox), its focus is seen and
        # Enter there downloads (the editor does not take that Enter).
        page.js("document.querySelector('#keys button:last-of-type').focus()")
        page.keys("Tab", idle=False)
        focus = page.js("const e = document.activeElement; const s = getComputedStyle(e);"
                        "return [e.id, s.outlineStyle, parseFloat(s.outlineWidth), document.hasFocus()]")
        checks.check("Tab from the keys reaches the button", focus[0] == "offer", str(focus))
        if focus[3]:
            checks.check("its focus is drawn", focus[1] != "none" and focus[2] >= 2, str(focus))
            page.keys("Enter")
            checks.check("Enter on it downloads the newer bytes", page.download("demo.sav") == second_bytes)
        else:
            press_offer(page)
            checks.check("then it downloads the newer bytes", page.download("demo.sav") == second_bytes)
        only_the_taps(checks, page, "the second save")
        page.keys("x", "4")
        goodbye, _, _ = linux_run(binary, work, second + ["x", "4"])
        same_screen(checks, "the goodbye", page, goodbye)
        downloaded_again(checks, page, second_bytes)


# Which browsers get the button: an iPad, and iPadOS (a Mac's agent on a touch screen); a Mac's
# desktop Safari still downloads at the save.
def case_the_button_only_where_a_tap_is_needed(checks, work, server, page_name, binary):
    typed = load + ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc", "2"]
    _, linux_bytes, _ = linux_run(binary, work, typed)
    for name, agent, touch, button in [("an iPad", ipad_agent, False, True),
                                       ("iPadOS, a Mac's agent on a touch screen", mac_agent, True, True),
                                       ("a Mac's desktop Safari", mac_agent, False, False)]:
        if touch and not engine().touch_capable:
            continue
        folder = work / name.split(",")[0].replace(" ", "-").replace("'", "")
        folder.mkdir()
        with open_page(folder, 1024, 768, touch=touch, user_agent=agent) as page:
            page.open(server.url(page_name))
            page.give_file(demo_save)
            page.keys(*typed)
            if button:
                saved_by_tap_screen(checks, page, binary, work, typed, name)
                press_offer(page)
                checks.check(f"{name}: the button downloads the Linux program's bytes",
                             page.download("demo.sav") == linux_bytes)
                only_the_taps(checks, page, name)
            else:
                checks.check(f"{name}: the download starts at the save", page.download("demo.sav") == linux_bytes)
                checks.check(f"{name}: the screen says the file is offered as a download",
                             page.rows()[14][14:] == "The edited file is offered as a download:", page.rows()[14])
                checks.check(f"{name}: no Download button during the run", page.js(offer_shown) is None)


def leaving(work, server, page_name, binary, keys, in_place=False):
    """A page of its own with the demo file given (by its handle where in_place, so that it is
    saved in place) and the keys typed, then sent away: "asked" when the browser asked first
    ("left", "stayed" else; chromedriver answers the question itself, so a page is used once)."""
    folder = pathlib.Path(tempfile.mkdtemp(dir=work, prefix="leaving."))
    with open_page(folder) as page:
        page.open(server.url(page_name))
        if in_place:
            given_in_place(page, "demo.sav", demo_save.read_bytes())
        else:
            page.give_file(demo_save)
        page.keys(*keys)
        if in_place and keys[-2:] == ["2", "x"]:
            _, linux_bytes, _ = linux_run(binary, work, keys)
            if in_place_bytes(page, "demo.sav") != linux_bytes:
                raise Failed("the save in place did not write the Linux program's bytes")
        return page.leave(server.url("elsewhere.html"))


edit_77 = load + ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc"]
edit_55 = ["3", "Enter", "Down", "Enter", "55", "Enter", "Esc", "Esc"]


# Leaving a page that holds edits no file has: the browser asks first. Not before any change
# (loading and looking is no change, nor a value typed as it was), and still after a save by download or Exit, since the
# page cannot see whether the browser kept the download. WebKit's driver answers the question
# itself and says nothing of it.
@only("chromium", "firefox")
def case_leaving_with_edits_asks_first(checks, work, server, page_name, binary):
    for name, keys, expected in [
        ("loaded and looked at, nothing changed", load + ["3", "Enter", "Esc", "Esc"], "left"),
        ("the strength typed as it was (48), no change", load + ["3", "Enter", "Down", "Enter", "48", "Enter", "Esc", "Esc"],
         "left"),
        ("an edit not saved", edit_77, "asked"),
        ("an edit saved by download", edit_77 + ["2"], "asked"),
        ("an edit saved by download, then Exit", edit_77 + ["2", "x", "4"], "asked"),
    ]:
        got = leaving(work, server, page_name, binary, keys)
        checks.check(f"{name}: the page {'asks before it goes' if expected == 'asked' else 'goes without asking'}",
                     got == expected, got)


# Written in place (Chromium's File System Access API), the edits are in the file: leaving no
# longer asks, until the next edit.
@only("chromium")
def case_leaving_after_a_save_in_place_does_not_ask(checks, work, server, page_name, binary):
    for name, keys, expected in [
        ("an edit not saved", edit_77, "asked"),
        ("the edit saved in place", edit_77 + ["2", "x"], "left"),
        ("a later edit", edit_77 + ["2", "x"] + edit_55, "asked"),
        ("that one saved in place too", edit_77 + ["2", "x"] + edit_55 + ["2", "x"], "left"),
    ]:
        got = leaving(work, server, page_name, binary, keys, in_place=True)
        checks.check(f"{name}: the page {'asks before it goes' if expected == 'asked' else 'goes without asking'}",
                     got == expected, got)

# In place needs the File System Access API, which only Chromium has.
@only("chromium")
def case_save_in_place_matches_linux(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        given_in_place(page, "demo.sav", demo_save.read_bytes())
        page.keys(*edit_keys, "2")
        rows = page.rows()
        typed = edit_keys + ["2"]
        screen, _, _ = linux_run(binary, work, typed)
        same_screen(checks, "the confirmation of a save in place", page, screen)
        checks.check("no line says downloaded", not any("downloaded" in row for row in rows))
        page.keys("x", "4")
        _, linux_bytes, _ = linux_run(binary, work, typed + ["x", "4"])
        web_bytes = in_place_bytes(page, "demo.sav")
        (artifacts() / "linux-in-place-case.sav").write_bytes(linux_bytes)
        (artifacts() / "web-in-place.sav").write_bytes(web_bytes)
        checks.check("the file saved in place holds the Linux program's bytes", web_bytes == linux_bytes)
        checks.check("nothing was downloaded", not any(page.downloads.iterdir()))


# In place needs the File System Access API, which only Chromium has.
@only("chromium")
def case_changed_on_disk_asks(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        original = demo_save.read_bytes()
        given_in_place(page, "demo.sav", original)
        # Member 1's strength set to 99 (row 4 of the sheet: Down from Sex/Class).
        edit = ["3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc"]
        page.keys(*load, *edit)
        # Another program writes member 2's strength (offset 9989) and a byte outside every
        # field (offset 5000) while the editor holds the file.
        rewrite_in_place(page, "demo.sav", [[9989, 77], [5000, 0xAB]])
        rival = in_place_bytes(page, "demo.sav")
        page.keys("2")
        checks.check("the question about the changed file is asked",
                     "The file has changed on disk since it was loaded." in page.text(), page.text())
        checks.check("and how to answer it", "Press Y to save over it, any other key to go back." in page.text())
        page.keys("n")
        checks.check("\"n\" keeps the other program's bytes", in_place_bytes(page, "demo.sav") == rival)
        page.keys("2")
        checks.check("asked again on the next save", "The file has changed on disk" in page.text())
        page.keys("Y")
        checks.check("Y saves over it", "Save complete!" in page.text(), page.text())
        merged = in_place_bytes(page, "demo.sav")
        # Saving over merges: the field the player changed gets the player's value (the Linux
        # program's bytes for the same edit), every other byte keeps the other program's.
        _, linux_bytes, _ = linux_run(binary, work, load + edit + ["2", "x", "4"])
        expected = bytearray(rival)
        for offset, (before, after) in enumerate(zip(original, linux_bytes)):
            if before != after:
                expected[offset] = after
        checks.check("the player's field went in and every other byte is the other program's",
                     merged == bytes(expected),
                     str([(i, a, b) for i, (a, b) in enumerate(zip(merged, expected)) if a != b][:10]))


# In place needs the File System Access API, which only Chromium has.
@only("chromium")
def case_deleted_before_the_save(checks, work, server, page_name, binary):
    # The demo save with its bytes outside the party filled, as an emulator's state has them
    # (the party's fields lie at 230-681 and 9988-10173): a save that loses any of them shows.
    filled = bytearray(demo_save.read_bytes())
    for offset in list(range(0, 230)) + list(range(700, 9988)):
        filled[offset] = offset % 251 + 1
    fixture = work / "filled.sav"
    fixture.write_bytes(bytes(filled))
    keys = load + ["3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc"]
    _, linux_bytes, _ = linux_run(binary, work, keys + ["2", "x", "4"], fixture=fixture)
    ways = [("deleted", "await root.removeEntry('demo.sav');",
             "It was deleted; Y writes it again as loaded, with your changes."),
            ("emptied", "const w = await (await root.getFileHandle('demo.sav')).createWritable();"
                        "await w.close();",
             "It is shorter than when loaded; Y puts the rest back as loaded."),
            ("cut short", "const w = await (await root.getFileHandle('demo.sav'))"
                          ".createWritable({keepExistingData: true});"
                          "await w.truncate(6000); await w.close();",
             "It is shorter than when loaded; Y puts the rest back as loaded.")]
    for how, change, line in ways:
        with open_page(work) as page:
            page.open(server.url(page_name))
            given_in_place(page, "demo.sav", bytes(filled))
            page.keys(*keys)
            # Another program deletes, empties or cuts the file while the editor holds it loaded.
            done = page.js_async("const root = await navigator.storage.getDirectory();" + change +
                                 "return 'ok';")
            checks.check(f"{how}: the other program's change was made", done == "ok", str(done))
            page.keys("2")
            checks.check(f"{how}: a change on disk: the question is asked, and says what happened",
                         "The file has changed on disk since it was loaded." in page.text() and
                         line in page.text(), page.text())
            page.keys("Y")
            checks.check(f"{how}: Y saves it again", "Save complete!" in page.text(), page.text())
            # Every byte outside the fields back as loaded, the edit in: the Linux program's
            # bytes for the same edit of the whole file.
            checks.check(f"{how}: the whole save state as loaded, with the edit: the Linux program's bytes",
                         in_place_bytes(page, "demo.sav") == linux_bytes)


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


# Window widths from a small phone to a large screen, among them those at which WebKit's whole-
# pixel cells once overflowed the window.
fit_widths = [360, 400, 447, 460, 600, 700, 800, 1024, 1100, 1280, 1366, 1600, 1920, 2560]
fit_measure = """
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const row = screen.children[0].children;
    const frame = document.getElementById('frame').getBoundingClientRect();
    const keys = document.getElementById('keys').getBoundingClientRect();
    const lastRow = screen.children[questmoorPage.rowsShown() - 1].getBoundingClientRect();
    return {left: box.left, right: box.right, bottom: Math.max(box.bottom, lastRow.bottom), lastCell: row[79].getBoundingClientRect().right,
            firstCell: row[0].getBoundingClientRect().left, frameBottom: frame.bottom, keysTop: keys.top,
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


def drop_file(page, name, data):
    """A file dropped on the page: the drop event a drag from the desktop gives, with its file."""
    page.js("const [name, bytes] = arguments; const transfer = new DataTransfer();"
            "transfer.items.add(new File([new Uint8Array(bytes)], name));"
            "document.getElementById('frame').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));",
            name, list(data))
    if not page.wait_until(f"questmoorPage.hasFile({name!r})"):
        raise Failed(f"the page did not take the dropped {name}")


def case_the_screen_has_the_focus_after_a_file(checks, work, server, page_name, binary):
    """Whichever way a file comes, with the focus on the Open button (where a click leaves it in
    Firefox and WebKit), the keys that follow are the editor's: Enter loads, it does not press
    the button."""
    for way in ["the file input", "a drop"]:
        folder = work / way.replace(" ", "-")
        folder.mkdir()
        with open_page(folder, 1280, 800) as page:
            page.open(server.url(page_name))
            page.js("document.getElementById('open').focus()")
            if way == "the file input":
                page.give_file(demo_save)
            else:
                drop_file(page, "demo.sav", demo_save.read_bytes())
            checks.check(f"after {way} the screen has the focus",
                         page.js("return document.activeElement.id") == "screen",
                         str(page.js("return document.activeElement.id")))
            page.keys(*load)
            screen, _, _ = linux_run(binary, work, load)
            same_screen(checks, f"after {way}, 1 demo.sav Enter loads the file", page, screen)


def case_keys_the_editor_does_not_use_stay_the_browsers(checks, work, server, page_name, binary):
    """F6 (the address bar), F11 (full screen), F12 (the developer tools) and Alt with a letter or
    an arrow are the browser's: the page neither takes them from it nor types them."""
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
        page.keys("Enter", "F5", "F6", "F12")
        prevented = dict((key, done) for key, done in page.js("return window.questmoorPrevented"))
        checks.check("F6 and F12 are left to the browser", prevented.get("F6") is False and prevented.get("F12") is False,
                     str(prevented))
        checks.check("F5, a key the editor takes and ignores, is the editor's", prevented.get("F5") is True, str(prevented))
        screen, _, _ = linux_run(binary, work, to_name + ["Bo", "Enter", "F5"])
        same_screen(checks, "the name taken; F5, F6 and F12 changed nothing on the screen", page, screen)


# Names that browsers rewrite or cut (the name the page gave to a download, the name the file
# got): each saved by download must land under the name the screen tells.
# Each with what the player types for it (a mark that reorders text is typed as the "?" shown).
rewritten_names = [("slot:1.sav", "slot:1.sav"), ("~party.sav", "~party.sav"), ("...sav", "...sav"),
                   ("<img src=x>.sav", "<img src=x>.sav"), ("a\u202eb.sav", "a?b.sav"), ("noext", "noext")]


def case_a_download_is_named_as_told(checks, work, server, page_name, binary):
    keys = ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
    _, linux_bytes, _ = linux_run(binary, work, load + keys + ["x", "4"])
    for index, (name, typed) in enumerate(rewritten_names):
        folder = work / f"name{index}"
        (folder / "given").mkdir(parents=True)
        given = folder / "given" / name
        given.write_bytes(demo_save.read_bytes())
        with open_page(folder) as page:
            page.open(server.url(page_name))
            page.give_file(given)
            page.keys("1", typed, "Enter", *keys)
            rows = page.rows()
            told = rows[15][14:] if rows[14][14:].startswith("The edited file is offered as a download") else None
            if told is None:  # the page of old: "The file was downloaded as NAME."
                told = next((row[14:][len("The file was downloaded as "):-1] for row in rows
                             if row[14:].startswith("The file was downloaded as ")), "")
            try:
                got = page.download(told, seconds=8) if told else None
            except Failed:
                got = None
            checks.check(f"{name!r}: the download lands under the name told ({told!r})", got == linux_bytes,
                         f"downloaded: {page.downloaded()}")
    # A name longer than browsers keep: cut, its extension kept, and kept as it is by the browser.
    long_name = "x" * 251 + ".sav"
    (work / "long").mkdir()
    with open_page(work / "long") as page:
        page.open(server.url(page_name))
        told = page.js("return questmoorPage.downloadName ? questmoorPage.downloadName(arguments[0]) : arguments[0]", long_name)
        page.js("const link = document.createElement('a'); link.download = arguments[0];"
                "link.href = URL.createObjectURL(new Blob([new Uint8Array([1, 2, 3])])); document.body.append(link); link.click();",
                told)
        try:
            got = page.download(told, seconds=8)
        except Failed:
            got = None
        checks.check(f"a name of 255 bytes is given as {len(told.encode())} bytes ending in .sav, which the browser keeps",
                     got == bytes([1, 2, 3]) and told.endswith(".sav"), f"downloaded: {page.downloaded()}")


def case_a_second_file_of_a_name_is_kept_apart(checks, work, server, page_name, binary):
    """a/party.sav loaded and edited, then b/party.sav given: the save goes to a's file, with
    a's bytes and the edit, and b is listed under a name of its own."""
    (work / "a").mkdir()
    (work / "b").mkdir()
    first = work / "a" / "party.sav"
    second = work / "b" / "party.sav"
    first.write_bytes(demo_save.read_bytes())
    other = bytearray(demo_save.read_bytes())
    other[9989] = 77  # member 2's strength: b is another party
    second.write_bytes(bytes(other))
    edit = ["3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc"]
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(first)
        page.keys("1", "party.sav", "Enter", *edit)
        page.upload("#picker", second)
        page.wait_until("questmoorPage.fileNames().length === 2")
        page.js("document.getElementById('screen').focus()")
        names = page.js("return questmoorPage.fileNames()")
        checks.check("the second file of the name is listed under a name of its own", sorted(names) ==
                     ["party-2.sav", "party.sav"], str(names))
        note = page.js("return document.getElementById('note').textContent")
        checks.check("and the note says so", "listed as party-2.sav" in note, note)
        page.keys("2")
        asked = "The file has changed on disk" in page.text()
        checks.check("the save asks nothing: the file loaded is still there, unchanged", not asked, page.text())
        if asked:
            page.keys("Y")
        _, linux_bytes, _ = linux_run(binary, work, ["1", "party.sav", "Enter"] + edit + ["2", "x", "4"],
                                      save_name="party.sav", fixture=first)
        got = page.download("party.sav")
        checks.check("the download is a's file with the edit, byte for byte", got == linux_bytes,
                     f"offset 9989: {got[9989]} (a has {linux_bytes[9989]}, b has 77)")
        checks.check("the files on disk are untouched", first.read_bytes() == demo_save.read_bytes()
                     and second.read_bytes() == bytes(other))


def case_short_file_is_lengthened(checks, work, server, page_name, binary):
    short = work / "short.sav"
    short.write_bytes(bytes(range(100)))
    keys = ["1", "short.sav", "Enter", "3", "Enter"] + repeat(11, "Up") + ["Enter", "500", "Enter",
                                                                          "Esc", "Esc", "2"]
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(short)
        page.keys(*keys)
        _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"], save_name="short.sav", fixture=short)
        web_bytes = page.download("short.sav")
        checks.check("the Linux program lengthened the file", len(linux_bytes) > 100)
        checks.check("the downloaded short file is the Linux program's, lengthened the same",
                     web_bytes == linux_bytes, f"{len(web_bytes)} vs {len(linux_bytes)}")


def case_a_name_not_given_is_refused(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1")
        rows = page.rows()
        checks.check("the listing shows the file given in its 8.3 cell",
                     any("demo    .sav" in row for row in rows), "\n".join(rows))
        checks.check("the free-bytes line is there", any(row.endswith("Bytes free") for row in rows))
        page.keys("nothere.sav", "Enter")
        text = page.text()
        checks.check("a name not given is refused with File not found", "File not found" in text, text)
        checks.check("and nothing was made of it",
                     page.js("return questmoorPage.fileNames()") == ["demo.sav"])
        checks.check("the report waits for a key", "Hit any key to return to system" in text)
        page.keys("x")
        checks.check("then the run ends and Start again is offered",
                     page.js("return !questmoorPage.running() && !document.getElementById('again-row').hidden"))


def case_no_request_but_the_page(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc", "2", "x", "4")
        page.download("demo.sav")
        urls = page.requests()
        checks.check("the browser asked for the page alone", urls == [server.url(page_name)], str(urls)[:2000])
        checks.check("the server was asked for the page alone", server.requests == ["/" + page_name],
                     str(server.requests))


def case_opened_from_file_url(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open((work / "served" / page_name).as_uri())
        screen, _, _ = linux_run(binary, work, [])
        same_screen(checks, "the menu from file://", page, screen)
        page.give_file(demo_save)
        keys = load + ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
        page.keys(*keys)
        _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"])
        checks.check("a save from file:// downloads the Linux program's bytes",
                     page.download("demo.sav") == linux_bytes)
        urls = page.requests()
        checks.check("nothing but the page itself was asked for", urls == [(work / "served" / page_name).as_uri()],
                     str(urls))


def case_idle_runs_nothing(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter")
        ran = lambda: page.js("return Object.assign({}, window.questmoorRan)")  # noqa: E731
        before = ran()
        time.sleep(3)  # the editor waits for a key: three seconds in which nothing of the page runs
        after = ran()
        checks.check("while the editor waits nothing of the page ran: no timer, no animation frame, "
                     "no listener, no message", before == after, f"{before} -> {after}")
        # The same watch sees the page work on a key: it would have seen a busy page.
        page.keys("Down", "Down", "Up", "F1", "Esc")
        moved = ran()
        checks.check("a key shows in the same watch", moved["listenerRuns"] > after["listenerRuns"], str(moved))
        prevented = dict((key, done) for key, done in page.js("return window.questmoorPrevented"))
        checks.check("F1, the arrows and Enter never reach the browser's own shortcuts",
                     all(prevented.get(k) for k in ["F1", "ArrowDown", "ArrowUp", "Enter"]), str(prevented))
        # With the focus on a button of the page, F1 is still the editor's; Enter presses the button.
        sheet = page.text()
        page.js("window.questmoorPrevented = []; document.getElementById('open').focus();")
        page.keys("F1")
        checks.check("F1 is the editor's with the focus on a button of the page: its help shows",
                     page.js("return window.questmoorPrevented") == [["F1", True]] and page.text() != sheet,
                     str(page.js("return window.questmoorPrevented")))
        page.keys("Esc")
        checks.check("and Esc goes back to the sheet", page.text() == sheet)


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


def tap_row(page, text):
    """A finger on the middle of the first row of the screen that holds the text."""
    rows = page.rows()
    line = next((number for number, row in enumerate(rows, 1) if text in row), None)
    if line is None:
        raise Failed(f"no row shows {text!r}:\n" + "\n".join(rows))
    column = rows[line - 1].index(text) + len(text) // 2 + 1
    left, top, width = page.cell_box(line, column)
    height = page.cell_box(min(line + 1, 25), 1)[1] - top
    page.tap_at(left + width / 2, top + height / 2)
    page.wait_idle()
    return line, column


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
        page.click(f"#screen > span:nth-child({line}) > span:nth-child({page.rows()[line - 1].index('Ilse') + 1})")
        page.wait_idle()
        checks.check("a mouse click on a member's row moves nothing", page.text() == before, page.text())


# The screen as laid out: its font, its box, its first and last columns, the page's scroll width
# and the line that says to turn the phone ('' where it is not shown, None where there is none).
layout_measure = """
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const row = screen.children[0].children;
    const turn = document.getElementById('turn');
    const turnBox = turn && turn.getBoundingClientRect();
    return {font: parseFloat(getComputedStyle(screen).fontSize), left: box.left, right: box.right,
            top: box.top, bottom: box.bottom, firstCell: row[0].getBoundingClientRect().left,
            lastCell: row[79].getBoundingClientRect().right, innerWidth,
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
    the screen is the 80 columns it always was."""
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
        stops = []
        for _ in range(14):
            page.keys("Tab")
            stops.append(page.js("return document.activeElement.id || document.activeElement.dataset.key || document.activeElement.tagName"))
        checks.check("the line to turn the phone is no Tab stop", "turn" not in stops and {"screen", "open"} <= set(stops),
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

# ---- Typing as people type, the browser's own keys, the bell, and the page for every player.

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


# Counts the audio contexts the page makes, from before its first script, with when each was
# made and when the player's first key, tap or click came (seen by the window before the page
# sees it), and listens to what reaches each one's output: every block of samples sent to the
# speakers also goes through a processor that keeps the loudest sample and whether it came while
# the context ran.
audio_tap = """
    window.questmoorHeard = {contexts: 0, madeAt: [], firstInputAt: null, peak: 0, notNumbers: 0, states: []};
    for (const type of ['keydown', 'pointerdown', 'click'])
      window.addEventListener(type, () => { window.questmoorHeard.firstInputAt ??= performance.now(); }, true);
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...options) {
        super(...options);
        window.questmoorHeard.contexts++;
        window.questmoorHeard.madeAt.push(performance.now());
        this.questmoorTap = this.createScriptProcessor(1024, 1, 1);
        this.questmoorTap.onaudioprocess = (e) => {
          // A sample that is no number (WebKit has handed a processor such a block under load)
          // is counted apart, so that it cannot hide the loudest real one.
          for (const s of e.inputBuffer.getChannelData(0)) {
            if (Number.isFinite(s)) window.questmoorHeard.peak = Math.max(window.questmoorHeard.peak, Math.abs(s));
            else window.questmoorHeard.notNumbers++;
          }
        };
        this.questmoorTap.connect(this.destination);  // a processor runs only when connected; it sends silence
        this.addEventListener('statechange', () => window.questmoorHeard.states.push(this.state));
      }
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      const result = connect.call(this, target, ...rest);
      if (target instanceof AudioDestinationNode && this.context.questmoorTap && this !== this.context.questmoorTap)
        connect.call(this, this.context.questmoorTap);
      return result;
    };
"""


def case_bell_is_seen_and_heard(checks, work, server, page_name, binary):
    with open_page(work) as page:
        url = server.url(page_name)
        if page.engine == "webkit":
            # Its driver runs no script before a page's own: the tap is at the head of the page.
            url = server.url(served_with_script_first(work, page_name, audio_tap, "tapped-" + page_name))
        else:
            page.before_load(audio_tap)
        page.open(url)
        played = hasattr(page, "loudest_played")  # Firefox plays to a sound server that records it
        if played:
            checks.check("the sound server has played nothing from the load to the first key", page.loudest_played() == 0,
                         f"loudest sample {page.loudest_played():.4f}")
        # Every painted frame from here on: whether the screen showed the bell's flash in it.
        page.js("""window.questmoorFrames = []; const screen = document.getElementById('screen');
                   const look = () => { questmoorFrames.push(screen.classList.contains('bell') &&
                                                          getComputedStyle(screen).filter.includes('invert'));
                                        if (questmoorFrames.length < 2000) requestAnimationFrame(look); };
                   requestAnimationFrame(look);""")
        checks.check("frames are painted before the key (so that a flash can be seen in one)",
                     page.wait_until("questmoorFrames.length >= 3"), str(page.js("return questmoorFrames.length")))
        page.keys("2")  # Save with nothing loaded: refused with the bell
        page.wait_until("window.questmoorHeard.peak > 0.01 && window.questmoorHeard.states.at(-1) === 'suspended'")
        # The flash is in the first frame painted after the bell, however late that one comes.
        page.wait_until("questmoorFrames.some((seen) => seen)")
        heard = page.js("return window.questmoorHeard")
        frames = page.js("return window.questmoorFrames")
        flashed = sum(1 for seen in frames if seen)
        checks.check("the bell's flash was painted", flashed >= 1, f"{flashed} of {len(frames)} frames")
        print(f"     the flash was in {flashed} of {len(frames)} painted frames")
        checks.check("the first key made the sound ready, and nothing before it did",
                     heard["contexts"] == 1 and heard["firstInputAt"] is not None
                     and heard["madeAt"][0] >= heard["firstInputAt"], str(heard))
        checks.check("the bell's tone reached the output", heard["peak"] > 0.01, str(heard))
        checks.check("and the sound rests again after it (no work while the editor waits)",
                     "running" in heard["states"] and heard["states"][-1] == "suspended", str(heard))
        if played:
            deadline = time.monotonic() + 3
            while page.loudest_played() <= 0.01 and time.monotonic() < deadline:
                time.sleep(0.05)
            checks.check("the sound server played the tone", page.loudest_played() > 0.01,
                         f"loudest sample {page.loudest_played():.4f}")
        checks.check("the flash is over", page.wait_until(
            "!getComputedStyle(document.getElementById('screen')).filter.includes('invert')"))
        screen, _, _ = linux_run(binary, work, ["2"])
        same_screen(checks, "the menu after the refused choice", page, screen)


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
        checks.check("the cursor's moves are not said", page.js("return questmoorSaid.length") == before,
                     str(page.js("return questmoorSaid.slice(arguments[0])", before)))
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


axe_source = pathlib.Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"


def axe_violations(page):
    """What axe-core finds on the page as it is: each rule broken, with the first elements."""
    if not page.js("return typeof axe !== 'undefined'"):
        page.js(axe_source.read_text(encoding="utf-8"))
    found = page.js_async("const r = await axe.run(document);"
                          "return [r.violations.map((v) => v.id + ': ' + v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')),"
                          " r.incomplete.map((v) => v.id + ' (' + v.nodes.length + ')')];")
    if isinstance(found, str):
        raise Failed(f"axe-core did not run: {found}")
    return found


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
            time.sleep(0.3)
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
            time.sleep(0.3)
            page.wait_idle()
            size, left, right, scroll_width, width = physical_text(page)
            checks.check("on a screen of twice the density the screen still fits the window", right <= width + 0.5
                         and abs(size - 2 * sizes[1][0]) < 1, str([size, right, width]))
        screen, _, _ = linux_run(binary, work, load + ["3", "Enter"])
        same_screen(checks, "the sheet after the zooms", page, screen)


def linux_in_folder(binary, folder, words):
    """The Linux program on piped keys in a folder the case made."""
    data = b"".join(key_bytes.get(word, word.encode()) for word in words)
    run = subprocess.run([binary], input=data, cwd=folder, capture_output=True, timeout=30)
    return run.stdout.decode()


def start_again(page):
    """From the menu: Exit, then Start again, to the menu of a new run."""
    page.keys("x", "4")
    page.click("#again")
    page.wait_idle()


# A chosen folder needs the File System Access API (showDirectoryPicker), which only Chromium has.
@only("chromium")
def case_a_chosen_folder_as_the_terminal_lists_it(checks, work, server, page_name, binary):
    folder = work / "chosen"
    (folder / "sub" / "deeper").mkdir(parents=True)
    shutil.copyfile(demo_save, folder / "top.sav")
    shutil.copyfile(demo_save, folder / "sub" / "x.sav")
    edit = ["3", "Enter", "Down", "Enter", "61", "Enter", "Esc", "Esc", "2"]
    with open_page(work) as page:
        page.open(server.url(page_name))
        made = page.js_async("""
            const root = await navigator.storage.getDirectory();
            const chosen = await root.getDirectoryHandle('chosen', {create: true});
            const sub = await chosen.getDirectoryHandle('sub', {create: true});
            await sub.getDirectoryHandle('deeper', {create: true});
            for (const [inside, name] of [[chosen, 'top.sav'], [sub, 'x.sav']]) {
              const writer = await (await inside.getFileHandle(name, {create: true})).createWritable();
              await writer.write(new Uint8Array(arguments[0]));
              await writer.close();
            }
            await questmoorPage.giveFolder(chosen);
            document.getElementById('screen').focus();
            return 'ok';""", list(demo_save.read_bytes()))
        checks.check("the page took the chosen folder", made == "ok", str(made))
        page.keys("1")
        linux = linux_in_folder(binary, folder, ["1"])
        cell = "sub     .   <DIR>"
        checks.check("its subfolder is listed as <DIR>, as the terminal lists it",
                     cell in linux and any(cell in row for row in page.rows()), page.text())
        page.keys("sub/x.sav", "Enter", *edit)
        linux_in_folder(binary, folder, ["1", "sub/x.sav", "Enter"] + edit + ["x", "4"])
        checks.check("the file in the subfolder, named by its path, is loaded and saved in place",
                     "Save complete!" in page.text(), page.text())
        saved = page.js_async("""
            const root = await navigator.storage.getDirectory();
            const sub = await (await root.getDirectoryHandle('chosen')).getDirectoryHandle('sub');
            return [...new Uint8Array(await (await (await sub.getFileHandle('x.sav')).getFile()).arrayBuffer())];""")
        checks.check("its bytes are the Linux program's for the same keys", bytes(saved) == (folder / "sub" / "x.sav").read_bytes())
        checks.check("and the file of that name at the top is untouched",
                     in_place_bytes_at(page, ["chosen"], "top.sav") == demo_save.read_bytes())
        for name in ["sub", "sub/deeper", "./sub/"]:
            start_again(page)
            page.keys("1", name, "Enter")
            linux = linux_in_folder(binary, folder, ["1", name, "Enter"])
            checks.check(f"\"{name}\" is a folder: Path/File access error, as in the terminal",
                         "Path/File access error" in page.text() and "Path/File access error" in linux, page.text())


def case_the_folder_named_is_a_folder_as_in_the_terminal(checks, work, server, page_name, binary):
    """Files given through the file input (the Open button where the browser gives no handles):
    "." and "./" name the page's set of files, the folder the listing shows, and are refused as
    a folder is in the terminal; the file given still loads after. A file from the file input
    comes without its folder, so no other folder name can be given there."""
    folder = work / "given"
    folder.mkdir()
    shutil.copyfile(demo_save, folder / "demo.sav")
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(folder / "demo.sav")
        for name in [".", "./", "./."]:
            page.keys("1", name, "Enter")
            linux = linux_in_folder(binary, folder, ["1", name, "Enter"])
            checks.check(f"\"{name}\" is a folder: Path/File access error, as in the terminal",
                         "Path/File access error" in page.text() and "Path/File access error" in linux,
                         "web:\n" + page.text() + "linux:\n" + linux)
            start_again(page)
        page.keys(*load)
        screen, _, _ = linux_run(binary, work, load)
        same_screen(checks, "and then demo.sav loads", page, screen)


def in_place_bytes_at(page, folders, name):
    result = page.js_async("""
        let inside = await navigator.storage.getDirectory();
        for (const folder of arguments[0]) inside = await inside.getDirectoryHandle(folder);
        return [...new Uint8Array(await (await (await inside.getFileHandle(arguments[1])).getFile()).arrayBuffer())];""",
                           folders, name)
    if isinstance(result, str):
        raise Failed(result)
    return bytes(result)


# In Chromium the file comes by a handle and is saved in place; elsewhere through the file input,
# the file on disk under that name, and saved by download.
def case_a_name_by_the_stand_in_shown(checks, work, server, page_name, binary):
    in_place = engine().engine == "chromium"
    marked = "\u202eevil.sav"
    folder = work / "marked"
    folder.mkdir()
    shutil.copyfile(demo_save, folder / marked)
    with open_page(work) as page:
        page.open(server.url(page_name))
        if in_place:
            given_in_place(page, marked, demo_save.read_bytes())
        else:
            page.give_file(folder / marked)
        page.keys("1")
        cell = "?evil   .sav"
        linux = linux_in_folder(binary, folder, ["1"])
        checks.check("the name with a right-to-left mark is listed with its stand-in, as in the terminal",
                     cell in linux and any(cell in row for row in page.rows()), page.text())
        keys = ["3", "Enter", "Down", "Enter", "55", "Enter", "Esc", "Esc", "2"]
        page.keys("?evil.sav", "Enter", *keys)
        _, linux_bytes, _ = linux_run(binary, work, load + keys + ["x", "4"])
        if in_place:
            checks.check("the name typed as it is shown loads the file, and it saves", "Save complete!" in page.text(),
                         page.text())
            saved = in_place_bytes(page, marked)
        else:
            rows = page.rows()
            told = rows[15][14:] if len(rows) > 15 else ""
            checks.check("the name typed as it is shown loads the file, and it is offered as a download",
                         "offered as a download" in page.text() and told == "_evil.sav", page.text())
            saved = page.download(told or "_evil.sav")
        checks.check("the file saved holds the Linux program's bytes for the same edit", saved == linux_bytes)


refusals_watcher = """
    window.questmoorRefused = [];
    document.addEventListener('securitypolicyviolation',
      (e) => questmoorRefused.push(e.violatedDirective + ' ' + e.blockedURI));"""


def case_security_policy_needs_no_eval(checks, work, server, page_name, binary):
    with open_page(work) as page:
        # Before the page's own scripts where the driver can; WebKit's cannot, so there the
        # watcher comes right after the load, and the one the tests put at the head of the page
        # covers the load itself.
        before = hasattr(page, "before_load")
        if before:
            page.before_load(refusals_watcher)
        page.open(server.url(page_name))
        if not before:
            page.js(refusals_watcher)
        refused = [error for error in page.console_errors() if "refused by the policy" in error]
        checks.check("nothing was refused while the page loaded", not refused
                     and (not before or page.js("return window.questmoorRefused") == []),
                     str(refused) + " " + str(page.js("return window.questmoorRefused")))
        policy = page.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        checks.check("the policy allows no eval", "'unsafe-eval'" not in policy, policy)
        # A script of the page's own (inline scripts are allowed) that tries eval, from a task of
        # the page (what the driver runs itself is exempt from the policy).
        page.js("const s = document.createElement('script');"
                "s.textContent = \"setTimeout(() => { try { eval('1'); window.questmoorEval = 'ran'; }"
                " catch (e) { window.questmoorEval = e.name; } });\";"
                "document.body.append(s);")
        page.wait_until("window.questmoorEval !== undefined")
        checks.check("eval is refused in the page", page.js("return window.questmoorEval") == "EvalError",
                     str(page.js("return window.questmoorEval")))
        page.js("window.questmoorRefused = [];")
        page.give_file(demo_save)
        keys = load + ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
        page.keys(*keys)
        _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"])
        checks.check("the page runs under it: the save downloads the Linux program's bytes",
                     page.download("demo.sav") == linux_bytes)
        checks.check("and nothing of the page was refused", page.js("return window.questmoorRefused") == [],
                     str(page.js("return window.questmoorRefused")))


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
