#!/usr/bin/python3
"""Files of one name given one after another: a name typed loads the file given last under it, a
file keeps its own name (none listed under a real file's), each download holds the file it is
named by, a file given again loads its new bytes; and the file bar's words before and after a
save."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import Failed, demo_save, linux_run, open_page, run_cases  # noqa: E402

strength_2 = 9989  # member 2's strength in the save state
edit = ["3", "Enter", "Down", "Enter", "61", "Enter", "Esc", "Esc", "2"]


def party(strength):
    """The demo save state with member 2's strength set: a party of its own."""
    data = bytearray(demo_save.read_bytes())
    data[strength_2] = strength
    return bytes(data)


def file_bar(page):
    return page.js("return document.getElementById('given').textContent")


def give(page, path):
    """A file through the page's file input, also one of a name given already: until the input's
    change has been handled (the page's own listener runs before the one added here)."""
    taken = page.js("const picker = document.getElementById('picker');"
                    "if (window.changesTaken === undefined) { window.changesTaken = 0;"
                    " picker.addEventListener('change', () => ++window.changesTaken); }"
                    "return window.changesTaken")
    page.upload("#picker", path)
    if not page.wait_until(f"window.changesTaken > {taken}"):
        raise Failed(f"the page did not take {path}")
    page.js("document.getElementById('screen').focus()")


def saved_download(checks, page, binary, work, name, fixture, what, listed=False):
    """The name typed, loaded, edited and saved: the download named by that file holds that file's
    bytes with the edit (the Linux program's for the same keys on that file)."""
    page.forget_downloads()
    page.keys(*([] if listed else ["1"]), name, "Enter", *edit)
    _, expected, _ = linux_run(binary, work, ["1", name, "Enter"] + edit, save_name=name, fixture=fixture)
    rows = page.rows()
    checks.check(f"{what}: offered as a download under its own name", [row[14:] for row in rows[14:16]] ==
                 ["The edited file is offered as a download:", name], "\n".join(rows))
    try:
        got = page.download(name)
    except Failed:
        got = None
    checks.check(f"{what}: the download {name} holds that file with the edit, byte for byte", got == expected,
                 f"strength 2: {got[strength_2] if got else None}, that file's {expected[strength_2]}; "
                 f"downloaded {page.downloaded()}")
    page.keys("x", "4")
    page.start_again()


def case_a_name_typed_loads_the_newest_file_of_it(checks, work, server, page_name, binary):
    """a/party.sav, then b/party.sav, then a real party-2.sav: party-2.sav loads the real one,
    party.sav the one given last; no download carries another file's name."""
    files = {"a": ("party.sav", party(11)), "b": ("party.sav", party(22)), "real": ("party-2.sav", party(33))}
    for folder, (name, data) in files.items():
        (work / folder).mkdir()
        (work / folder / name).write_bytes(data)
    fixtures = work / "fixtures"
    fixtures.mkdir()
    with open_page(work) as page:
        page.open(server.url(page_name))
        for folder, (name, _) in files.items():
            give(page, work / folder / name)
        names = page.js("return questmoorPage.fileNames()")
        checks.check("each file is listed under its own name, and only there", sorted(names) == ["party-2.sav", "party.sav"],
                     str(names))
        page.keys("1")
        listing = page.text()
        checks.check("the listing shows no name no file has", "party-2-2" not in listing and "party-2 .sav" in listing,
                     listing)
        (fixtures / "party-2.sav").write_bytes(files["real"][1])
        saved_download(checks, page, binary, work, "party-2.sav", fixtures / "party-2.sav", "the real party-2.sav",
                       listed=True)
        (fixtures / "party.sav").write_bytes(files["b"][1])
        saved_download(checks, page, binary, work, "party.sav", fixtures / "party.sav", "party.sav, given last (b's)")
        checks.check("the files given are untouched", all((work / folder / name).read_bytes() == data
                                                          for folder, (name, data) in files.items()))


def case_a_file_given_again_loads_its_new_bytes(checks, work, server, page_name, binary):
    """demo.sav loaded, the emulator writes it, and it is given again: the next load has the new
    bytes, and the file bar lists demo.sav once."""
    slot = work / "slot"
    slot.mkdir()
    given = slot / "demo.sav"
    given.write_bytes(party(44))
    with open_page(work) as page:
        page.open(server.url(page_name))
        give(page, given)
        page.keys("1", "demo.sav", "Enter", "x", "4")
        given.write_bytes(party(55))  # the emulator's save since
        give(page, given)
        bar = file_bar(page)
        checks.check("the file bar lists demo.sav once, as a file of its own name", bar.count("demo.sav") == 1
                     and "demo-2" not in bar, bar)
        page.start_again()
        saved_download(checks, page, binary, work, "demo.sav", given, "demo.sav given again")


def case_the_file_bar_before_and_after_a_save(checks, work, server, page_name, binary):
    """Before a save the file bar claims no download; after it, it says one was offered."""
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        bar = file_bar(page)
        checks.check("before a save it says a save offers a download, not that one was made",
                     bar == "Files: demo.sav (a save offers it as a download)", bar)
        page.keys("1", "demo.sav", "Enter", *edit)
        bar = file_bar(page)
        checks.check("after a save it says the edits were offered as a download",
                     bar == "Files: demo.sav (edits offered as a download)", bar)


def case_the_free_space_told(checks, work, server, page_name, binary):
    """The listing's free bytes are the browser's own estimate of the space the page may use;
    where the browser gives none, the note says that the 0 shown is no figure of a disk."""
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1")
        row = next((row for row in page.rows() if row.endswith("Bytes free")), "")
        shown = row[:-len("Bytes free")].strip().replace(",", "")
        estimate = page.js_async("if (!navigator.storage?.estimate) return null;"
                                 "const e = await navigator.storage.estimate(); return e.quota - e.usage;")
        note = page.js("const n = document.getElementById('note'); return n.hidden ? '' : n.textContent")
        if estimate is None:
            checks.check("no estimate: the listing shows 0", shown == "0", row)
            checks.check("and the note says the browser tells no figure, not that a disk is full",
                         "does not tell a page how much space is free" in note and "not because a disk is full" in note, note)
        else:
            checks.check("the listing shows the browser's estimate", abs(float(shown) - estimate) <= 1e-6 * estimate,
                         f"{row!r}, estimate {estimate}")
            checks.check("and no note about a missing figure", "does not tell a page" not in note, note)


def case_the_loaded_file_keeps_its_saves_and_the_next_load_takes_the_newest(checks, work, server, page_name, binary):
    """a/party.sav loaded, b/party.sav given: a save goes to a's file; after Start again the
    name loads b, and the file bar no longer lists a."""
    for folder, data in [("a", party(11)), ("b", party(22))]:
        (work / folder).mkdir()
        (work / folder / "party.sav").write_bytes(data)
    with open_page(work) as page:
        page.open(server.url(page_name))
        give(page, work / "a" / "party.sav")
        page.keys("1", "party.sav", "Enter")
        give(page, work / "b" / "party.sav")
        page.forget_downloads()
        page.keys(*edit)
        _, expected, _ = linux_run(binary, work, ["1", "party.sav", "Enter"] + edit, save_name="party.sav",
                                   fixture=work / "a" / "party.sav")
        got = page.download("party.sav")
        checks.check("the run's loaded file takes its save: a's bytes with the edit", got == expected,
                     f"strength 2: {got[strength_2]}")
        page.keys("x", "4")
        page.start_again()
        saved_download(checks, page, binary, work, "party.sav", work / "b" / "party.sav", "the next run's party.sav")
        bar = file_bar(page)
        checks.check("once b is loaded, a is no longer listed", bar.count("party.sav") == 1 and "given earlier" not in bar, bar)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
