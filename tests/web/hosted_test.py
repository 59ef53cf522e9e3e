#!/usr/bin/python3
"""The hosted form of the page, served on 127.0.0.1: its worker controls the page, which opens
with the server stopped and takes a newly published version at the next visit; opened from disk
it asks for nothing but itself."""
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from hosted_form import (built_hosted_form, hosted_files, linux_version, next_version_of,  # noqa: E402
                         publish)
from page_harness import demo_save, linux_run, load, open_page, run_cases, same_screen  # noqa: E402


def shown_version(page):
    return page.js("return document.getElementById('version')?.textContent ?? null")


def controlled(page, seconds=20):
    return page.wait_until("navigator.serviceWorker.controller !== null", seconds)


def kept_caches(page):
    return page.js_async("return await caches.keys();")


def case_offline_and_the_next_version_at_the_next_visit(checks, work, server, page_name, binary):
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


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
