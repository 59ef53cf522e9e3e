#!/usr/bin/python3
"""The page as one file: it asks nothing of the network, works opened from disk, does nothing
while it waits, and runs under its security policy without eval."""
import base64
import hashlib
import pathlib
import re
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (demo_save, linux_run, load, open_page, run_cases, same_screen,  # noqa: E402
                          served_with_script_first)


def saves_by_download(checks, page, binary, work, name):
    """The demo save given, one number edited and saved: the download is the Linux program's file."""
    page.give_file(demo_save)
    keys = load + ["3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2"]
    page.keys(*keys)
    _, linux_bytes, _ = linux_run(binary, work, keys + ["x", "4"])
    checks.check(name, page.download("demo.sav") == linux_bytes)


def case_no_request_but_the_page(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter", "Down", "Enter", "99", "Enter", "Esc", "Esc", "2", "x", "4")
        page.download("demo.sav")
        urls = page.requests()
        checks.check("the browser asked for the page alone", urls == [server.url(page_name)], str(urls)[:2000])
        checks.check("the server was asked for the page alone", server.requests == ["/" + page_name],
                     str(server.requests))


def case_the_editor_gets_the_bytes_the_page_holds(checks, work, server, page_name, binary):
    """The editor's WebAssembly is base64 text in the page: the bytes the program runs on are
    those, byte for byte, decoded by the browser's own decoder and, where a browser has none
    (Uint8Array.fromBase64 is newer than many phones' browsers), by the page itself; there the
    editor is the same and asks for nothing more."""
    text = (work / "served" / page_name).read_text(encoding="utf-8")
    held = re.search(r'<script type="application/octet-stream" id="program-bytes">([^<]*)</script>', text)
    checks.check("the page holds the editor's bytes as base64 text", held is not None)
    if held is None:
        return
    digest = list(hashlib.sha256(base64.b64decode(held.group(1))).digest())
    no_decoder = served_with_script_first(work, page_name, "delete Uint8Array.fromBase64;", "no-decoder-" + page_name)
    for decoded_by, name in [("the browser", page_name), ("the page", no_decoder)]:
        with open_page(work) as page:
            page.open(server.url(name))
            checks.check(f"decoded by {decoded_by}: the browser has a decoder only where it is meant to",
                         page.js("return typeof Uint8Array.fromBase64 === 'function'") == (name == page_name))
            got = page.js_async("const digest = await crypto.subtle.digest('SHA-256', Module.wasmBinary);"
                                "return [...new Uint8Array(digest)];")
            checks.check(f"decoded by {decoded_by}: the program's bytes are those the page holds", got == digest,
                         str(got)[:200])
            if name == no_decoder:
                screen, _, _ = linux_run(binary, work, [])
                same_screen(checks, f"decoded by {decoded_by}: the menu", page, screen)
                saves_by_download(checks, page, binary, work,
                                  f"decoded by {decoded_by}: a save downloads the Linux program's bytes")
    checks.check("the server was asked for each page alone", server.requests == ["/" + page_name, "/" + no_decoder],
                 str(server.requests))


def case_opened_from_file_url(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open((work / "served" / page_name).as_uri())
        screen, _, _ = linux_run(binary, work, [])
        same_screen(checks, "the menu from file://", page, screen)
        saves_by_download(checks, page, binary, work, "a save from file:// downloads the Linux program's bytes")
        urls = page.requests()
        checks.check("nothing but the page itself was asked for", urls == [(work / "served" / page_name).as_uri()],
                     str(urls))


def case_idle_runs_nothing(checks, work, server, page_name, binary):
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter")
        ran = lambda: page.js("return Object.assign({}, window.questmoorRan)")  # noqa: E731
        # The watch starts once the page has rendered what the keys drew: the animation frame
        # the first frame asked for (to time its paint) has then run, however late a busy
        # machine renders.
        page.wait_rendered()
        before = ran()
        time.sleep(3)  # the editor waits for a key: three seconds in which nothing of the page runs
        after = ran()
        checks.check("while the editor waits nothing of the page ran: no timer, no animation frame, "
                     "no listener, no message", before == after, f"{before} -> {after}")
        # The same watch sees the page work on a key: it would have seen a busy page.
        page.keys("Down", "Down", "Up", "F1", "Esc")
        moved = ran()
        checks.check("a key shows in the same watch", moved["listenerRuns"] > after["listenerRuns"], str(moved))
        prevented = dict((key, done) for key, done in page.js("return window.questmoorPrevented"))
        checks.check("F1, the arrows and Enter never reach the browser's own shortcuts",
                     all(prevented.get(k) for k in ["F1", "ArrowDown", "ArrowUp", "Enter"]), str(prevented))
        # With the focus on a button of the page, F1 is still the editor's; Enter presses the button.
        sheet = page.text()
        page.js("window.questmoorPrevented = []; document.getElementById('open').focus();")
        page.keys("F1")
        checks.check("F1 is the editor's with the focus on a button of the page: its help shows",
                     page.js("return window.questmoorPrevented") == [["F1", True]] and page.text() != sheet,
                     str(page.js("return window.questmoorPrevented")))
        page.keys("Esc")
        checks.check("and Esc goes back to the sheet", page.text() == sheet)


refusals_watcher = """
    window.questmoorRefused = [];
    document.addEventListener('securitypolicyviolation',
      (e) => questmoorRefused.push(e.violatedDirective + ' ' + e.blockedURI));"""


def case_security_policy_needs_no_eval(checks, work, server, page_name, binary):
    with open_page(work) as page:
        # Before the page's own scripts where the driver can; WebKit's cannot, so there the
        # watcher comes right after the load, and the one the tests put at the head of the page
        # covers the load itself.
        before = hasattr(page, "before_load")
        if before:
            page.before_load(refusals_watcher)
        page.open(server.url(page_name))
        if not before:
            page.js(refusals_watcher)
        refused = [error for error in page.console_errors() if "refused by the policy" in error]
        checks.check("nothing was refused while the page loaded", not refused
                     and (not before or page.js("return window.questmoorRefused") == []),
                     str(refused) + " " + str(page.js("return window.questmoorRefused")))
        policy = page.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        checks.check("the policy allows no eval", "'unsafe-eval'" not in policy, policy)
        # A script of the page's own (inline scripts are allowed) that tries eval, from a task of
        # the page (what the driver runs itself is exempt from the policy).
        page.js("const s = document.createElement('script');"
                "s.textContent = \"setTimeout(() => { try { eval('1'); window.questmoorEval = 'ran'; }"
                " catch (e) { window.questmoorEval = e.name; } });\";"
                "document.body.append(s);")
        page.wait_until("window.questmoorEval !== undefined")
        checks.check("eval is refused in the page", page.js("return window.questmoorEval") == "EvalError",
                     str(page.js("return window.questmoorEval")))
        page.js("window.questmoorRefused = [];")
        saves_by_download(checks, page, binary, work,
                          "the page runs under it: the save downloads the Linux program's bytes")
        checks.check("and nothing of the page was refused", page.js("return window.questmoorRefused") == [],
                     str(page.js("return window.questmoorRefused")))


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
