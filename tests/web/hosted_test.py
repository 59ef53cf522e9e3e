#!/usr/bin/python3
"""The hosted form of the page, served on 127.0.0.1: its worker controls the page, which opens
with the server stopped and takes a newly published version at the next visit; opened from disk
it asks for nothing but itself; in Chromium it installs, and a save state launched into the
installed app loads at once and is saved in place, with the Linux program's bytes."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from devtools_pipe import DevToolsPipe  # noqa: E402
from page_harness import (Failed, artifacts, built_page, demo_save, edit_steps, instrumented, linux_run,  # noqa: E402
                          load, only, open_page, run_cases, same_screen, screens_agree)

repository = pathlib.Path(__file__).resolve().parent.parent.parent
# The files a host serves, as the release has them.
hosted_files = ["index.html", "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"]


def linux_version(binary):
    return subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout.strip()


def built_hosted_form():
    return built_page().parent / "hosted"


def next_version_of(folder, work):
    """The hosted form made again with a later version: a second release, as a host gets it."""
    current = (folder / "index.html").read_text(encoding="utf-8").split('<p id="version">questmoor-edit ')[1]
    current = current.split("<")[0]
    later = current + "-next"
    out = work / "next-release"
    subprocess.run([sys.executable, str(repository / "web" / "make_hosted.py"), "--version", later,
                    "--program", str(built_page().parent / "questmoor-edit.js"), "--out", str(out)], check=True)
    return out, later


def publish(work, release, stamp):
    """A release's files put where the server serves app/, the page with the tests' watcher at the
    head of it; each file's time of change is the release's, as a host's would be (a later
    release, a later time)."""
    app = work / "served" / "app"
    app.mkdir(exist_ok=True)
    for name in hosted_files:
        if name == "index.html":
            (app / name).write_text(instrumented((release / name).read_text(encoding="utf-8")), encoding="utf-8")
        else:
            shutil.copyfile(release / name, app / name)
        os.utime(app / name, (stamp, stamp))
    return app


def own_home(work):
    """This case's process, and the browsers and programs it starts, given a home and XDG folders
    in its own folder: what a browser writes there (its crash reports' settings, the desktop's
    list of recent downloads, an installed app's desktop entry) is not left in the machine's."""
    folders = {}
    for variable, name in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                           ("XDG_CACHE_HOME", "cache")]:
        folders[name] = work / name
        folders[name].mkdir(exist_ok=True)
        os.environ[variable] = str(folders[name])
    return folders


def shown_version(page):
    return page.js("return document.getElementById('version')?.textContent ?? null")


def controlled(page, seconds=20):
    return page.wait_until("navigator.serviceWorker.controller !== null", seconds)


def kept_caches(page):
    return page.js_async("return await caches.keys();")


def case_offline_and_the_next_version_at_the_next_visit(checks, work, server, page_name, binary):
    own_home(work)
    published = time.time() - 600
    publish(work, built_hosted_form(), published)
    url = server.url("app/")
    version = linux_version(binary)
    menu, _, _ = linux_run(binary, work, [])
    with open_page(work) as page:
        page.open(url)
        same_screen(checks, "the hosted page's menu", page, menu)
        checks.check("the page shows the program's --version", shown_version(page) == version,
                     f"{shown_version(page)!r} against {version!r}")
        checks.check("its worker controls the page", controlled(page))
        checks.check("the worker keeps the page's files under this version",
                     wait_for_caches(page, ["questmoor-edit-" + version.split()[-1]]), str(kept_caches(page)))
        errors = page.console_errors()  # read once: Chromium's log is emptied as it is read
        checks.check("no error and nothing refused", errors == [], str(errors))
        own = server.url("")
        urls = page.requests()
        checks.check("the browser asked its own origin alone", all(u.startswith(own) for u in urls), str(urls))
        asked = set(server.requests)
        checks.check("the server was asked for the page's own files alone",
                     asked <= {"/app/", "/app/index.html"} | {"/app/" + name for name in hosted_files}
                     and "/app/" in asked and "/app/sw.js" in asked, str(sorted(asked)))

        # A second release published: the next visit shows it, with no reload asked of the player.
        release, later = next_version_of(built_hosted_form(), work)
        publish(work, release, published + 300)
        page.open(url)
        checks.check("the first visit after the release shows its version",
                     shown_version(page) == "questmoor-edit " + later, str(shown_version(page)))
        same_screen(checks, "the new version's menu", page, menu)
        checks.check("the new worker takes over and drops the older version's copy",
                     page.wait_until("navigator.serviceWorker.controller?.state === 'activated'", 20)
                     and wait_for_caches(page, ["questmoor-edit-" + later]), str(kept_caches(page)))

        # The host gone: the page the worker kept, the new version's.
        server.stop()
        page.open(url)
        same_screen(checks, "the menu with the server stopped", page, menu)
        checks.check("with the server stopped the page is the new version's",
                     shown_version(page) == "questmoor-edit " + later, str(shown_version(page)))
        checks.check("and the worker controls it", controlled(page, 5))
        # Offline, a file given through the picker, edited and saved: the download path, with
        # the Linux program's bytes.
        page.give_file(demo_save)
        keys = load + ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
        page.keys(*keys)
        _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"])
        checks.check("offline, a file given and saved is downloaded with the Linux program's bytes",
                     page.download("demo.sav") == linux_bytes)
        errors = page.console_errors()
        checks.check("offline too, no error and nothing refused", errors == [], str(errors))


def case_the_hosted_page_opened_from_disk(checks, work, server, page_name, binary):
    # A player who opens the hosted folder's index.html from disk: the page, with no worker, no
    # manifest asked for and no error (a browser can keep neither for a file:// page).
    own_home(work)
    app = publish(work, built_hosted_form(), time.time())
    page_url = (app / "index.html").as_uri()
    with open_page(work) as page:
        page.open(page_url)
        menu, _, _ = linux_run(binary, work, [])
        same_screen(checks, "the hosted page's menu from file://", page, menu)
        errors = page.console_errors()  # read once: Chromium's log is emptied as it is read
        checks.check("no error and nothing refused", errors == [], str(errors))
        urls = page.requests()
        checks.check("nothing but the page itself was asked for", urls == [page_url], str(urls))
        # Where the browser refuses even to list workers for file:// (Chromium), none can be there.
        registered = page.js_async("try { return (await navigator.serviceWorker.getRegistrations()).length; }"
                                   " catch (error) { return 'refused: ' + error.name; }")
        checks.check("no worker was registered", registered == 0 or str(registered).startswith("refused"),
                     str(registered))


def wait_for_caches(page, names, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if kept_caches(page) == names:
            return True
        time.sleep(0.1)
    return False


# ---- Installed in Chromium, driven over the DevTools pipe: the PWA domain answers there alone.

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
