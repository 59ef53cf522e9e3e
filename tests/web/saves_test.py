#!/usr/bin/python3
"""Saving from the page: in place (Chromium) with the Linux program's bytes, a file changed on
disk or deleted meanwhile, a short file lengthened, and the browser's question before a page
with edits in no file is left."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (Failed, artifacts, demo_save, edit_keys, given_in_place, in_place_bytes, linux_run,  # noqa: E402
                          load, only, open_page, repeat, rewrite_in_place, run_cases, same_screen)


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


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
