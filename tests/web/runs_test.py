#!/usr/bin/python3
"""One run after another: Start again with nothing of the last run left on the page, and a write
into the file that the browser refuses, which falls back to a download."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from downloads_test import iphone_agent, offer_shown, press_offer  # noqa: E402
from page_harness import (demo_save, engine, in_place_bytes, linux_run, load, only,  # noqa: E402
                          open_page, run_cases, same_screen)

first_edit = ["3", "Enter", "Down", "Enter", "77", "Enter", "Esc", "Esc", "2"]
second_edit = ["3", "Enter", "Down", "Enter", "55", "Enter", "Esc", "Esc", "2"]
end_shown = """const shown = (id) => { const e = document.getElementById(id); return Boolean(e) && !e.closest('[hidden]') && e.offsetHeight > 0; };
               return {offer: shown('offer'), allow: shown('allow'), note: shown('note') ? document.getElementById('note').textContent : null};"""


# On an iPhone the edited file is on a Download button, which stays after Exit: Start again
# takes it and its note away (the end note told so), and the new run loads the edited file.
def case_start_again_leaves_nothing_of_the_last_run(checks, work, server, page_name, binary):
    with open_page(work, 450, 900, touch=engine().touch_capable, user_agent=iphone_agent) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, *first_edit)
        _, first_bytes, _ = linux_run(binary, work, load + first_edit)
        press_offer(page)
        checks.check("the run's save downloads the Linux program's bytes", page.download("demo.sav") == first_bytes)
        page.keys("x", "4")
        end = page.js(end_shown)
        checks.check("after Exit the Download button is there", end["offer"], str(end))
        checks.check("before Start again the note tells what it does to the last run's edits",
                     end["note"] is not None and "Start again takes this button away" in end["note"]
                     and "a new run that loads demo.sav starts from these edits" in end["note"], str(end))
        page.start_again()
        end = page.js(end_shown)
        checks.check("after Start again no Download button, no note, no permission button",
                     end == {"offer": False, "allow": False, "note": None}, str(end))
        checks.check("and no Download button by its text either", page.js(offer_shown) is None, str(page.js(offer_shown)))
        menu, _, _ = linux_run(binary, work, [])
        same_screen(checks, "Start again", page, menu)
        # The note told the truth: the new run loads the edited file.
        page.keys(*load, "3")
        screen, _, _ = linux_run(binary, work, load + ["3"], fixture=_fixture(work, first_bytes))
        same_screen(checks, "the new run's member list is that of the edited file", page, screen)
        page.keys("Esc", *second_edit)
        _, second_bytes, _ = linux_run(binary, work, load + second_edit, fixture=_fixture(work, first_bytes))
        checks.check("the new run's first save puts the button back", page.js(offer_shown) == "Download demo.sav",
                     str(page.js(offer_shown)))
        page.forget_downloads()
        press_offer(page)
        checks.check("it gives the new run's bytes", page.download("demo.sav") == second_bytes)
        checks.check("which differ from the last run's", second_bytes != first_bytes)


def _fixture(work, data):
    path = work / "edited.sav"
    path.write_bytes(data)
    return path


# A file given with a handle whose writes the browser refuses (the permission to write taken
# back, as the browser's site settings do): the interface a picked file has, over a file of the
# origin-private file system, whose createWritable rejects as Chromium rejects a write without
# the permission, until requestPermission (which the player answers with Allow) grants it.
refusing_handle = """
    const [name, bytes] = arguments;
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle(name, {create: true});
    const writer = await handle.createWritable();
    await writer.write(new Uint8Array(bytes));
    await writer.close();
    window.permissionAsked = 0;
    let allowed = false;
    const refusing = {
      kind: 'file', name,
      getFile: () => handle.getFile(),
      isSameEntry: (other) => Promise.resolve(other === refusing),
      queryPermission: async () => (allowed ? 'granted' : 'denied'),
      requestPermission: async () => { window.permissionAsked += 1; allowed = window.playerAllows; return allowed ? 'granted' : 'denied'; },
      createWritable: (options) => allowed ? handle.createWritable(options)
          : Promise.reject(new DOMException('The request is not allowed by the user agent or the platform in the current context.', 'NotAllowedError')),
    };
    questmoorPage.giveFile(refusing);
    document.getElementById('screen').focus();
    return 'ok';"""


@only("chromium")
def case_a_refused_write_falls_back_to_a_download(checks, work, server, page_name, binary):
    typed = load + first_edit
    linux_screen, linux_bytes, _ = linux_run(binary, work, typed)
    with open_page(work) as page:
        page.open(server.url(page_name))
        checks.check("the refusing file is given", page.js_async(refusing_handle, "demo.sav", list(demo_save.read_bytes())) == "ok")
        page.js("window.playerAllows = false")
        page.keys(*typed)
        rows = page.rows()
        checks.check("the screen tells of the download, as the download path does",
                     [row[14:] for row in rows[14:17]] == ["The edited file is offered as a download:", "demo.sav",
                                                          "Check that the browser kept it before you leave."],
                     "\n".join(rows))
        checks.check("the download holds the Linux program's bytes", page.download("demo.sav") == linux_bytes)
        checks.check("the file itself is as it was", in_place_bytes(page, "demo.sav") == demo_save.read_bytes())
        end = page.js(end_shown)
        checks.check("the note says the browser refused, and names the download",
                     end["note"] is not None and "refused to write into demo.sav" in end["note"]
                     and "download named demo.sav" in end["note"], str(end))
        checks.check("a button asks for the permission again", end["allow"], str(end))
        # The player says no: the edits are still in the download, and the page says so.
        page.click("#allow")
        page.wait_until("window.permissionAsked === 1")
        checks.check("the button asked the browser", page.js("return window.permissionAsked") == 1)
        page.wait_until("document.getElementById('note').textContent.includes('still refuses')")
        note = page.js("return document.getElementById('note').textContent")
        checks.check("refused again: the note says the edits are in the download only",
                     "still refuses" in note and "in the download demo.sav only" in note, note)
        checks.check("the file itself is still as it was", in_place_bytes(page, "demo.sav") == demo_save.read_bytes())
        # The player allows it: the last save's edits are written into the file.
        page.js("window.playerAllows = true")
        page.click("#allow")
        page.wait_until("document.getElementById('note').textContent.includes('written into')")
        checks.check("allowed: the file holds the Linux program's bytes", in_place_bytes(page, "demo.sav") == linux_bytes)
        end = page.js(end_shown)
        checks.check("allowed: the permission button is gone, the note says the edits are in the file",
                     not end["allow"] and end["note"] is not None and "written into demo.sav now" in end["note"], str(end))
        checks.check("the screen has the keys again", page.js("return document.activeElement.id") == "screen")
        # The next save goes into the file in place, with the screen of the Linux program.
        more = ["Enter"] + second_edit
        page.forget_downloads()
        page.keys(*more)
        screen, more_bytes, _ = linux_run(binary, work, typed + more)
        same_screen(checks, "the next save, in place", page, screen)
        checks.check("the next save is in the file", in_place_bytes(page, "demo.sav") == more_bytes)
        checks.check("and offered no download", page.downloaded() == [], str(page.downloaded()))
        checks.check("the first save's screen was the Linux one's but for the three rows",
                     [r.rstrip() for r in rows[:14]] == [r.rstrip() for r in (linux_screen.split("\n") + [""] * 25)[:14]])


# Refused, and the run ended: the note tells that the file is as it was, and so it is for the
# next run, which loads it; Start again takes the buttons away.
@only("chromium")
def case_a_refused_write_and_start_again(checks, work, server, page_name, binary):
    typed = load + first_edit
    _, linux_bytes, _ = linux_run(binary, work, typed)
    with open_page(work) as page:
        page.open(server.url(page_name))
        checks.check("the refusing file is given", page.js_async(refusing_handle, "demo.sav", list(demo_save.read_bytes())) == "ok")
        page.js("window.playerAllows = false")
        page.keys(*typed, "x", "4")
        checks.check("the download holds the Linux program's bytes", page.download("demo.sav") == linux_bytes)
        end = page.js(end_shown)
        checks.check("after Exit both buttons are there", end["offer"] and end["allow"], str(end))
        checks.check("the note says the file is as it was, and a new run starts without the edits",
                     end["note"] is not None and "demo.sav itself is as it was" in end["note"]
                     and "starts without these edits" in end["note"], str(end))
        page.start_again()
        end = page.js(end_shown)
        checks.check("after Start again no button and no note", end == {"offer": False, "allow": False, "note": None}, str(end))
        page.keys(*load, "3")
        screen, _, _ = linux_run(binary, work, load + ["3"])
        same_screen(checks, "the new run loads the file as it was", page, screen)
        checks.check("the file itself is as it was", in_place_bytes(page, "demo.sav") == demo_save.read_bytes())


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
