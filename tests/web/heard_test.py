#!/usr/bin/python3
"""Every message the screen shows heard once by a screen reader: a table of screens, each reached
by keys, and what the page's live region says for it, in each engine."""
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import demo_save, given_in_place, only, open_page, rewrite_in_place, run_cases  # noqa: E402

# What a screen reader hears of the live region: its text each time it changes to a text other
# than the one it held (the same text set again is no change, and is not said again).
heard_log = """
    window.questmoorHeard = [];
    let last = document.getElementById('said').textContent;
    new MutationObserver(() => {
      const now = document.getElementById('said').textContent;
      if (now !== last && now.trim() !== '') questmoorHeard.push(now);
      last = now;
    }).observe(document.getElementById('said'), {childList: true, characterData: true, subtree: true});
"""

ended = "The editor has ended. Start again is below the screen."
download_lines = ["The edited file is offered as a download:", "demo.sav",
                  "Check that the browser kept it before you leave."]


def heard_text(words):
    return ("exactly", "\n".join(words))


# Each row: a name, the keys (or "again" for the Start again button), and what is heard for
# them: None for nothing, ("exactly", text) for one announcement of just that text (trailing
# blanks aside), ("each", texts) for one announcement a key, just those texts, or a list of texts that one announcement holds, with ("not", text) for one it
# must not hold.
def first_run(in_place):
    saved = ["Save complete! press  buttons!"] if in_place else download_lines
    return [
        ("Save before a load beeps", ["2"], heard_text(["Beep."])),
        ("Save before a load beeps again", ["2"], heard_text(["Beep."])),
        ("the listing and its prompt", ["1"], ["Files given to this page", "demo    .sav", "Load what file?"]),
        ("the typing of the file's name", ["demo.sav"], None),
        ("the loaded menu", ["Enter"], ["Questmoor Savestate Editor", "1 Load", "4 Exit"]),
        ("Load after a load beeps", ["1"], heard_text(["Beep."])),
        ("the member list", ["3"], ["1 Taddeo", "12 Zara"]),
        ("the ☼ moved down the list", ["Down"], heard_text(["2 Wenna"])),
        ("the ☼ moved back up", ["Up"], heard_text(["1 Taddeo"])),
        ("the sheet", ["Enter"], ["Name > > > >:Taddeo", "Strength    : 48", "Item Slot 8 :nothing"]),
        ("the ☼ moved to Strength", ["Down"], heard_text(["Strength    : 48"])),
        ("the number's prompt with the field it edits", ["Enter"], heard_text(["Strength    : 48", "Limit = 255 ?"])),
        ("the typing of x", ["x"], None),
        ("x refused, Redo from start", ["Enter"],
         ["Asked again.", "Strength    : 48", "Redo from start", ("not", "Limit = 255 ?")]),
        ("the typing of 5 on a row of the sheet", ["5"], None),
        ("5 taken", ["Enter"], ["Strength    : 5", ("not", "Redo from start")]),
        ("the number's prompt again", ["Enter"], heard_text(["Strength    : 5", "Limit = 255 ?"])),
        ("the typing of 999", ["999"], None),
        ("999 refused, asked again", ["Enter"],
         heard_text(["Asked again.", "Strength    : 5", "Limit = 255 ?"])),
        ("99 taken", ["99", "Enter"], heard_text(["Strength    : 99"])),
        ("the ☼ moved to the last row", ["End"], heard_text(["Item Slot 8 :nothing"])),
        ("the ☼ moved up row by row, each row once", ["Up"] * 7,
         ("each", ["Item Slot 7 :nothing", "Item Slot 6 :nothing", "Item Slot 5 :nothing", "Item Slot 4 :Iron Helmet",
                   "Item Slot 3 :Iron Shield", "Item Slot 2 :Leather Armor", "Item Slot 1 :Broad Sword"])),
        ("the item picker, without the sheet's fields it shares its rows with", ["Enter"],
         heard_text(["Cypress stick", "Club", "Copper sword", "Magic Knife", "Iron Spear", "Battle Axe",
                     "Broad Sword", "Wizard's Wand", "Poison Needle"])),
        ("the ☼ moved in the picker", ["Down"], heard_text(["Club"])),
        ("the item chosen, and only it", ["Enter"], heard_text(["Item Slot 1 :Club"])),
        ("back to the member list", ["Esc"], ["1 Taddeo", "12 Zara"]),
        ("back to the menu", ["Esc"], ["1 Load", "4 Exit"]),
        ("the save", ["2"], heard_text(saved)),
        ("the key after the save", ["x"], None),
        ("the second save", ["2"], heard_text(saved)),
        ("the key after the second save", ["x"], None),
        ("Exit: the goodbye and the run's end", ["4"], ["goodbye", ended]),
    ]


failed_run = [
    ("the listing", ["1"], ["Files given to this page", "packed  .sav", "Load what file?"]),
    ("the failure that ends the run", ["packed.sav", "Enter"],
     ["A gzip file, not a save state", "Hit any key to return to system"]),
    ("the run's end", ["x"], heard_text([ended])),
    ("the menu of a new run", "again", ["1 Load", "4 Exit", ("not", ended)]),
    ("the listing again after Start again", ["1"], ["Files given to this page", "packed  .sav", "Load what file?"]),
]


def check_rows(checks, page, rows):
    for name, keys, expected in rows:
        before = page.js("return questmoorHeard.length")
        if keys == "again":
            page.start_again()
        else:
            page.keys(*keys)
        if expected is not None:
            page.wait_until(f"questmoorHeard.length > {before}", 3)
        time.sleep(0.2)  # anything said after the first, which would be one too many
        new = page.js("return questmoorHeard.slice(arguments[0])", before)
        if expected is None:
            checks.check(f"{name}: nothing is said", new == [], repr(new))
            continue
        if expected[0] == "each":
            ok = [said.rstrip() for said in new] == expected[1]
            checks.check(f"{name}: each said once, as the screen shows it", ok, f"heard {new!r}, expected {expected!r}")
            continue
        ok = len(new) == 1
        if ok and expected[0] == "exactly":
            ok = new[0].rstrip() == expected[1]
        elif ok:
            for part in expected:
                ok = ok and (part[1] not in new[0] if isinstance(part, tuple) else part in new[0])
        checks.check(f"{name}: said once, as the screen shows it", ok, f"heard {new!r}, expected {expected!r}")


def case_every_message_heard(checks, work, server, page_name, binary):
    packed = work / "packed.sav"
    packed.write_bytes(bytes([0x1F, 0x8B, 8, 0]) + bytes(range(1, 200)) * 40)
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.js(heard_log)
        page.give_file(demo_save)
        check_rows(checks, page, first_run(in_place=False))
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.js(heard_log)
        page.give_file(packed)
        check_rows(checks, page, failed_run)


# Where the page saves in place (the File System Access API: Chromium), a save says "Save
# complete!" each time, and a file changed on disk since its load asks first.
@only("chromium")
def case_every_message_heard_in_place(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.js(heard_log)
        given_in_place(page, "demo.sav", demo_save.read_bytes())
        rows = first_run(in_place=True)
        check_rows(checks, page, rows[2:5] + rows[-5:-1])
        rewrite_in_place(page, "demo.sav", [[5000, 0xAB]])
        check_rows(checks, page, [
            ("the changed-file question", ["2"], ["The file has changed on disk since it was loaded."]),
            ("the save after the question", ["Y"], heard_text(["Save complete! press  buttons!"])),
        ])


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
