#!/usr/bin/env python3
"""Writes the hosted form of the page into a folder, for any static https host: index.html (the
one-file page with the name of its manifest, a policy that lets the manifest and the worker
load, and the version shown), manifest.webmanifest (so the page installs as an app and opens save
states from the file manager), sw.js (the worker that keeps exactly these files for offline
visits) and the icons."""
import json
import pathlib
import re
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))

import make_icon  # noqa: E402
import make_page  # noqa: E402

icon_sizes = [192, 512]
# The page first: the worker keeps what this list names and nothing else.
files = ["./", "manifest.webmanifest"] + [f"icon-{size}.png" for size in icon_sizes]

# The extensions save states carry; any other file is opened with "Open save…" or a drop.
extensions = ([".sav", ".state"] + [f".st{n}" for n in range(10)] + [f".state{n}" for n in range(1, 10)]
              + [f".ss{n}" for n in range(10)])


def manifest():
    return {
        "name": "Questmoor Savestate Editor",
        "short_name": "Questmoor Editor",
        "description": "Edits the party in a save state: names, classes, numbers, items and gold.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#000000",
        "theme_color": "#0000aa",
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size in icon_sizes],
        # A type of their own, so that installing the app claims these extensions alone and not
        # every file of no known type. The page opened for them has "?open" in its address: it
        # waits there for the files before its first run starts (launched_files.js).
        "file_handlers": [{"action": "./?open", "accept": {"application/x-questmoor-save-state": extensions}}],
    }


def hosted_page(page, version):
    """The one-file page as the hosted form serves it. The rest of it is the same bytes."""
    policy = re.findall(r'http-equiv="Content-Security-Policy"\s+content="([^"]*)"', page)
    if len(policy) != 1 or "img-src blob: data:" not in policy[0]:
        raise SystemExit("make_hosted: the page has no one security policy to extend")
    wider = policy[0].replace("img-src blob: data:", "img-src 'self' blob: data:") + \
        "; manifest-src 'self'; worker-src 'self'"
    page = page.replace(f'content="{policy[0]}"', f'content="{wider}"', 1)
    # The manifest is named, not linked: the page links it itself where it is served
    # (installed_app.js), as a browser asked for a manifest from file:// reports an error.
    for marker, added in [('<html lang="en">', '<html lang="en" data-manifest="manifest.webmanifest">'),
                          ('<link rel="icon" href="data:,">\n',
                           '<link rel="icon" href="data:,">\n'
                           f'<link rel="apple-touch-icon" href="icon-{icon_sizes[0]}.png">\n'),
                          ("</footer>", f'<p id="version">questmoor-edit {version}</p>\n</footer>')]:
        if page.count(marker) != 1:
            raise SystemExit(f"make_hosted: the page has no one {marker.strip()}")
        page = page.replace(marker, added)
    return page


def main() -> int:
    given = make_page.page_arguments(__doc__, "the folder to write")
    out = pathlib.Path(given.out)
    out.mkdir(parents=True, exist_ok=True)
    page = make_page.page_text(given.version, given.program, given.wasm)
    (out / "index.html").write_text(hosted_page(page, given.version), encoding="utf-8")
    (out / "manifest.webmanifest").write_text(json.dumps(manifest(), indent=2, ensure_ascii=False) + "\n",
                                              encoding="utf-8")
    worker = (here / "sw.js").read_text(encoding="utf-8")
    for name, text in [("@VERSION@", given.version), ("@FILES@", json.dumps(files))]:
        if worker.count(name) != 1:
            raise SystemExit(f"make_hosted: sw.js has no one {name}")
        worker = worker.replace(name, text)
    (out / "sw.js").write_text(worker, encoding="utf-8")
    for size in icon_sizes:
        (out / f"icon-{size}.png").write_bytes(make_icon.png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
