#!/usr/bin/python3
"""The hosted form installed in Chromium, driven over the DevTools pipe (the PWA domain answers
there alone): no installability error, the install, and save states launched into the installed
app as a file manager's "Open with" does: the first loaded at once and saved in place with the
Linux program's bytes, the others listed, a change on disk asked about."""
import json
import os
import pathlib
import shutil
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from devtools_pipe import DevToolsPipe  # noqa: E402
from hosted_form import built_hosted_form, publish  # noqa: E402
from page_harness import (Failed, artifacts, demo_save, edit_steps, linux_run, only, own_home, run_cases,  # noqa: E402
                          screens_agree)


# Keys by name as Chromium's Input.dispatchKeyEvent gives them: the key's name and its code.
named_keys = {
    "Enter": ("Enter", 13, "\r"), "Esc": ("Escape", 27, None), "Up": ("ArrowUp", 38, None),
    "Down": ("ArrowDown", 40, None), "PgUp": ("PageUp", 33, None), "PgDn": ("PageDown", 34, None),
    "Home": ("Home", 36, None), "End": ("End", 35, None), "F1": ("F1", 112, None),
    "BSpace": ("Backspace", 8, None),
}


def press(chromium, session, words):
    """Keys by name to the page, as the keyboard gives them, then the editor idle again."""
    for word in words:
        if word in named_keys:
            key, code, text = named_keys[word]
            down = {"type": "keyDown", "text": text} if text else {"type": "rawKeyDown"}
            chromium.send("Input.dispatchKeyEvent", session, key=key, code=key, windowsVirtualKeyCode=code, **down)
            chromium.send("Input.dispatchKeyEvent", session, type="keyUp", key=key, code=key,
                          windowsVirtualKeyCode=code)
        else:
            for character in word:
                chromium.send("Input.dispatchKeyEvent", session, type="keyDown", key=character, text=character)
                chromium.send("Input.dispatchKeyEvent", session, type="keyUp", key=character)
    if not chromium.wait_until(session, "questmoorPage.waitingForKey()"):
        raise Failed("the installed app did not come to wait for a key")


def rows(chromium, session):
    return chromium.evaluate(session, "[...document.getElementById('screen').children]"
                             ".filter((r) => r.tagName === 'SPAN').map((r) => r.textContent.replace(/\\s+$/, ''))")


def screen_check(checks, name, chromium, session, linux_screen):
    shown = rows(chromium, session)
    return checks.check(f"{name}: the app's screen is the Linux program's", screens_agree(shown, linux_screen),
                        "app:\n" + "\n".join(shown) + "\nlinux:\n" + linux_screen)


def launch(chromium, manifest_id, paths):
    """The files opened with the installed app, as a file manager's "Open with" does: the app's
    window, its editor waiting for its first key."""
    def pages():
        return {target["targetId"] for target in chromium.send("Target.getTargets")["targetInfos"]
                if target["type"] == "page" and "?open" in target["url"]}

    before = pages()
    # The launch names the app's window by a target of its own kind, whose page is a target
    # beside it: the page is the new one at the address the manifest opens files at.
    chromium.send("PWA.launchFilesInApp", manifestId=manifest_id, files=[str(p) for p in paths])
    deadline = time.monotonic() + 30
    while not pages() - before:
        if time.monotonic() > deadline:
            raise Failed("the launch opened no window")
        time.sleep(0.05)
    session = chromium.attach(min(pages() - before))
    if not chromium.wait_until(session, "typeof questmoorPage !== 'undefined' && questmoorPage.waitingForKey()", 30):
        raise Failed("the launched app did not come to wait for a key")
    return session


def profile_allowing_writes(work, origin):
    """A browser profile whose file-editing setting allows the origin: what a player's "Allow" at
    the first save gives, which a headless browser asks nobody for."""
    profile = work / "pipe-profile"
    (profile / "Default").mkdir(parents=True)
    preferences = {"profile": {"content_settings": {"exceptions": {
        "file_system_write_guard": {f"{origin},*": {"setting": 1}}}}}}
    (profile / "Default" / "Preferences").write_text(json.dumps(preferences))
    return profile


@only("chromium")
def case_installed_app_opens_a_launched_save_and_saves_it_in_place(checks, work, server, page_name, binary):
    publish(work, built_hosted_form(), time.time())
    url = server.url("app/")
    origin = server.url("").rstrip("/")
    homes = own_home(work)
    saves = work / "saves"
    saves.mkdir()
    # Two save states launched at once, each with the demo party; the second with a byte of its
    # own outside the party, so that the two files differ, and a name that looks like an option
    # (still a file, as after "--" on a command line).
    first, second = saves / "demo.sav", saves / "-second.sav"
    shutil.copyfile(demo_save, first)
    other = bytearray(demo_save.read_bytes())
    other[5000] = 0x5A
    second.write_bytes(bytes(other))
    with DevToolsPipe(profile_allowing_writes(work, origin), dict(os.environ)) as chromium:
        tab = chromium.attach(chromium.send("Target.createTarget", url=url)["targetId"])
        checks.check("the worker controls the page in a tab",
                     chromium.wait_until(tab, "navigator.serviceWorker.controller !== null", 30))
        errors = chromium.send("Page.getInstallabilityErrors", tab)["installabilityErrors"]
        checks.check("the page has no installability error", errors == [], str(errors))
        manifest_id = chromium.send("Page.getAppId", tab).get("appId")
        checks.check("the manifest gives the app an id", bool(manifest_id), str(manifest_id))
        chromium.send("PWA.install", manifestId=manifest_id, installUrlOrBundleUrl=url, seconds=60)
        desktop = list((homes["data"] / "applications").glob("*.desktop"))
        checks.check("the install wrote its desktop entry into the test's own data folder", len(desktop) >= 1,
                     str(list(homes["data"].rglob("*"))[:20]))

        app = launch(chromium, manifest_id, [first, second])
        menu, _, _ = linux_run(binary, work, [], arguments=["demo.sav"])
        screen_check(checks, "the menu of the app launched with files", chromium, app, menu)
        # The menu looks the same with no file loaded: the party's list shows that it was.
        press(chromium, app, ["3"])
        members, _, _ = linux_run(binary, work, ["3"], arguments=["demo.sav"])
        screen_check(checks, "the first file launched is loaded at once, as a FILE named at start (its members)",
                     chromium, app, members)
        given = chromium.evaluate(app, "document.getElementById('given').textContent")
        checks.check("the other file launched is listed", "-second.sav" in given and "demo.sav" in given, given)
        keys = [key for _, step in edit_steps[1:] for key in step] + ["2"]
        press(chromium, app, keys[1:])
        confirmation, _, _ = linux_run(binary, work, keys, arguments=["demo.sav"])
        screen_check(checks, "the save's confirmation", chromium, app, confirmation)
        press(chromium, app, ["x", "4"])
        _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"], arguments=["demo.sav"])
        (artifacts() / "linux-launched.sav").write_bytes(linux_bytes)
        (artifacts() / "web-launched.sav").write_bytes(first.read_bytes())
        checks.check("the launched file on disk holds the Linux program's bytes", first.read_bytes() == linux_bytes)
        checks.check("the file listed beside it is untouched", second.read_bytes() == bytes(other))
        # The app's window reloaded: no file is handed to it again, and it waits for none.
        chromium.send("Page.reload", app)
        checks.check("the launched window reloaded shows its menu, waiting for no file",
                     chromium.wait_until(app, "typeof questmoorPage !== 'undefined' && questmoorPage.running() &&"
                                              " questmoorPage.waitingForKey()", 30))
        screen_check(checks, "the reloaded window's menu", chromium, app, linux_run(binary, work, [])[0])

        # The launch's address opened in a tab, as from a bookmark: no file is handed to it, and
        # the menu comes all the same.
        bookmarked = chromium.attach(chromium.send("Target.createTarget", url=url + "?open")["targetId"])
        checks.check("the launch's address opened in a tab shows its menu, with no file handed",
                     chromium.wait_until(bookmarked, "typeof questmoorPage !== 'undefined' && questmoorPage.running() &&"
                                                     " questmoorPage.waitingForKey()", 30))
        screen_check(checks, "the bookmarked launch address's menu", chromium, bookmarked, linux_run(binary, work, [])[0])

        # The second file launched alone, edited, and changed on disk by another program before
        # the save: the same question as for a file opened with "Open save…".
        app = launch(chromium, manifest_id, [second])
        edit = ["3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc"]
        press(chromium, app, edit)
        rival = bytearray(second.read_bytes())
        rival[9989] = 77  # member 2's strength
        rival[6000] = 0xAB  # outside every field
        second.write_bytes(bytes(rival))
        press(chromium, app, ["2"])
        text = "\n".join(rows(chromium, app))
        checks.check("the changed file is asked about", "The file has changed on disk since it was loaded." in text, text)
        press(chromium, app, ["Y"])
        text = "\n".join(rows(chromium, app))
        checks.check("Y saves over it", "Save complete!" in text, text)
        original = work / "second-original.sav"
        original.write_bytes(bytes(other))
        _, edited, _ = linux_run(binary, work, edit + ["2", "x", "4"], fixture=original, arguments=["demo.sav"])
        expected = bytearray(rival)
        for offset, (before, after) in enumerate(zip(other, edited)):
            if before != after:
                expected[offset] = after
        merged = second.read_bytes()
        checks.check("the player's field went in, every other byte is the other program's",
                     merged == bytes(expected),
                     str([(i, a, b) for i, (a, b) in enumerate(zip(merged, expected)) if a != b][:10]))


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
