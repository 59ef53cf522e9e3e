#!/usr/bin/python3
"""Saving by download: the edits' screens and bytes as the Linux program's, an iPhone's Download
button and the file offered again after Exit, and the names downloads get."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (Failed, artifacts, demo_save, edit_steps, engine, linux_run, load, open_page,  # noqa: E402
                          run_cases, same_screen, screens_agree)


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
                         str([(r, c, help_before[r][c], after[r][c]) for r in range(len(after)) for c in range(len(after[r]))
                              if after[r][c] != help_before[r][c]][:8]))
    page.keys(*save_keys)
    return typed + save_keys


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
        page.start_again()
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
            offered = rows[14][14:].startswith("The edited file is offered as a download")
            if not checks.check(f"{name!r}: the screen says the file is offered as a download", offered,
                                "\n".join(rows)):
                continue
            told = rows[15][14:]
            try:
                got = page.download(told, seconds=8)
            except Failed:
                got = None
            checks.check(f"{name!r}: the download lands under the name told ({told!r})", got == linux_bytes,
                         f"downloaded: {page.downloaded()}")
    # A name longer than browsers keep: cut, its extension kept, and kept as it is by the browser.
    long_name = "x" * 251 + ".sav"
    (work / "long").mkdir()
    with open_page(work / "long") as page:
        page.open(server.url(page_name))
        told = page.js("return questmoorPage.downloadName(arguments[0])", long_name)
        page.js("const link = document.createElement('a'); link.download = arguments[0];"
                "link.href = URL.createObjectURL(new Blob([new Uint8Array([1, 2, 3])])); document.body.append(link); link.click();",
                told)
        try:
            got = page.download(told, seconds=8)
        except Failed:
            got = None
        checks.check(f"a name of 255 bytes is given as {len(told.encode())} bytes ending in .sav, which the browser keeps",
                     got == bytes([1, 2, 3]) and told.endswith(".sav"), f"downloaded: {page.downloaded()}")


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
