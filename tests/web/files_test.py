#!/usr/bin/python3
"""The files given to the page and their names: the focus after one, a second of one name, a name
not given, a chosen folder as a terminal lists it, a folder's name, a name by its stand-ins."""
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (Failed, demo_save, engine, given_in_place, in_place_bytes, key_bytes, linux_run,  # noqa: E402
                          load, only, open_page, run_cases, same_screen)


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


def case_a_second_file_of_a_name_is_kept_apart(checks, work, server, page_name, binary):
    """a/party.sav loaded and edited, then b/party.sav given: the save goes to a's file, with
    a's bytes and the edit; b keeps its own name, and the file bar tells the two apart."""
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
        page.wait_until("document.getElementById('given').textContent.includes('given earlier')")
        page.js("document.getElementById('screen').focus()")
        names = page.js("return questmoorPage.fileNames()")
        checks.check("the second file keeps its own name, and no file is listed under another", names == ["party.sav"],
                     str(names))
        bar = page.js("return document.getElementById('given').textContent")
        checks.check("the file bar tells the one loaded apart", "party.sav (given earlier, loaded: its saves go there" in bar,
                     bar)
        note = page.js("return document.getElementById('note').textContent")
        checks.check("and the note says which one a save and a name typed reach",
                     "loads the one given last" in note and "still saved to that one" in note, note)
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


def linux_in_folder(binary, folder, words):
    """The Linux program on piped keys in a folder the case made."""
    data = b"".join(key_bytes.get(word, word.encode()) for word in words)
    run = subprocess.run([binary], input=data, cwd=folder, capture_output=True, timeout=30)
    return run.stdout.decode()


def start_again(page):
    """From the menu: Exit, then Start again, to the menu of a new run."""
    page.keys("x", "4")
    page.start_again()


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


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
