#!/usr/bin/python3
"""Every name told is the name kept: files of hostile names dropped on the page, loaded, edited
and saved by download; each download found under the name the screen tells, with the Linux
program's bytes; a name the browsers would change is told as renamed; the rows after a save fit
their columns, wide characters too."""
import json
import pathlib
import re
import sys
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import Failed, demo_save, linux_run, load, open_page, run_cases, screens_agree  # noqa: E402

# Names a browser rewrites, drops, cuts or refuses, and some it keeps (they must not be renamed).
hostile_names = [
    ("a plain name", "plain.sav", False),
    ("a 120-byte cut ending in a space", "x" * 119 + " " + "y" * 10, True),
    ("a 120-byte cut ending in \". \"", "x" * 118 + ". " + "y" * 10, True),
    ("a cut before the extension ending in a space", "x" * 115 + " " + "y" * 20 + ".sav", True),
    ("a soft hyphen", "soft\u00adhyphen.sav", True),
    # (Typed first, a character of no width has nothing to mark, and the answer drops it.)
    ("a byte-order mark", "bom\ufeffmarked.sav", True),
    ("only dots", "...", True),
    ("only dots, four", "....", True),
    ("a percent sign", "50%.sav", True),
    ("a percent escape", "%41%2F.sav", True),
    ("double spaces", "two  spaces.sav", True),
    ("a non-breaking space", "no\u00a0break.sav", True),
    ("a line separator", "line\u2028sep.sav", True),
    ("controls", "ctl\x01\x1b\t.sav", True),
    ("a right-to-left override", "bidi\u202eabc.sav", True),
    ("an isolate and a direction mark", "iso\u2066x\u2069\u200e.sav", True),
    ("zero-width characters", "zw\u200bj\u200d\u2060.sav", True),
    ("an Arabic letter mark", "alm\u061c.sav", True),
    ("a reserved device name", "CON", True),
    ("a reserved device name with an extension", "nul.sav", True),
    ("a reserved port name", "COM1.sav", True),
    ("a trailing dot", "slot.", True),
    ("a leading dot", ".hidden.sav", True),
    ("a long accented name", "\u00e9" * 70 + ".sav", True),
    ("a long name in wide characters", "\u961f\u4f0d" * 25 + ".sav", True),
    ("a short name in wide characters", "\u961f\u4f0d\u5b58\u6863.sav", False),
    ("a long name of emoji", "\U0001F600" * 40 + ".sav", True),
]

# What the player types for a name: a character the screen shows as "?" is typed as "?".
stand_ins = re.compile("[\x00-\x1f\x7f-\x9f\u200b-\u200f\u202a-\u202e\u2066-\u2069]")
edit = ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
check_line = "Check that the browser kept it before you leave."


def drop_file(page, name, data):
    """A file of that name dropped on the page (a name the test's disk or driver could not hold
    as a file reaches the page so, as from a desktop)."""
    before = page.js("return document.getElementById('given').textContent")
    page.js("const [name, bytes] = arguments; const transfer = new DataTransfer();"
            "transfer.items.add(new File([new Uint8Array(bytes)], name));"
            "document.getElementById('frame').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));",
            name, list(data))
    if not page.wait_until(f"questmoorPage.hasFile({json.dumps(name)}) &&"
                           f" document.getElementById('given').textContent !== {json.dumps(before)}"):
        raise Failed(f"the page did not take the dropped {name!r}")


def type_text(page, text):
    """Each character as a key of the keyboard gives it (any character, which no driver types
    in every engine)."""
    page.js("for (const character of arguments[0]) document.getElementById('screen').dispatchEvent("
            "new KeyboardEvent('keydown', {key: character, bubbles: true, cancelable: true}));", text)
    page.wait_idle()


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 0 if unicodedata.category(c) in ("Mn", "Me", "Cf") else 1
               for c in text)


def case_every_name_told_is_the_name_kept(checks, work, server, page_name, binary):
    screen, linux_bytes, _ = linux_run(binary, work, load + edit)
    linux_rows = (screen.split("\n") + [""] * 25)[:25]
    with open_page(work) as page:
        page.open(server.url(page_name))
        for what, name, renamed in hostile_names:
            page.forget_downloads()
            drop_file(page, name, demo_save.read_bytes())
            page.keys("1")
            type_text(page, stand_ins.sub("?", name))
            page.keys("Enter", *edit)
            rows = page.rows()
            told_rows = [row[14:] for row in rows[14:17]]
            note = page.js("return document.getElementById('note').textContent")
            named = re.search(r"download named (.*?), into your downloads", note, re.S)
            told = named.group(1) if named else None
            if not checks.check(f"{what}: saved and offered as a download", told_rows[0].startswith(
                    "The edited file is offered as a download") and told is not None, "\n".join(rows) + "\n" + note):
                page.keys("x", "4")
                page.start_again()
                continue
            cut = told_rows[1].endswith("\u2026")
            checks.check(f"{what}: the screen tells the name the note tells ({told!r})",
                         told_rows[1] == told or (cut and told.startswith(told_rows[1][:-1])), told_rows[1])
            checks.check(f"{what}: the rows after the save fit their columns",
                         all(columns(row) <= 80 for row in rows[14:17]) and told_rows[2] == check_line
                         and columns(told_rows[1]) <= 65, "\n".join(rows[14:17]))
            checks.check(f"{what}: every other row is the Linux program's",
                         screens_agree(rows[:14] + [""] * 3 + rows[17:], "\n".join(linux_rows[:14] + [""] * 3 + linux_rows[17:])),
                         "\n".join(rows))
            try:
                got = page.download(told, seconds=8)
            except Failed:
                got = None
            checks.check(f"{what}: the download is found under the name told, the Linux program's bytes",
                         got == linux_bytes, f"told {told!r}, downloaded: {page.downloaded()}")
            if renamed:
                checks.check(f"{what}: the screen and the note say the name is not the file's own",
                             told != name and told_rows[0].endswith(", renamed:") and
                             f"do not keep the name {stand_ins.sub('?', name)} as it is" in note, told_rows[0] + "\n" + note)
            else:
                checks.check(f"{what}: a name the browsers keep is the download's name", told == name and
                             told_rows[0].endswith("download:"), f"{told!r} {told_rows[0]!r}")
            page.keys("x", "4")
            page.start_again()


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
