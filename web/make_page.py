#!/usr/bin/env python3
"""Writes questmoor-edit.html: the page template with its style, its script, the compiled
editor's WebAssembly (as base64 text) and the script that runs it put inside, so that the page
is one file. The script is the modules of web/page/ joined in the order below, inside the one
closure the template opens for them: each module's names are seen by the others, and a
module's top-level statements run in that order as the page loads."""
import argparse
import base64
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent

# The elements first, then what lays out the screen, then the keys and what else the player
# does, the files, and last the run, which fits the screen and returns the calls of questmoorPage.
modules = [
    "screen.js", "fit.js", "zoom.js", "keys.js", "typed_text.js", "bell.js", "screen_reader.js", "touch.js",
    "files.js", "names.js", "open_files.js", "downloads.js", "leaving.js", "giving_files.js", "launched_files.js",
    "installed_app.js", "program_bytes.js", "run.js",
]


def script() -> str:
    """The modules joined, or an error naming a module in the folder that the order leaves out."""
    found = sorted(path.name for path in (here / "page").glob("*.js"))
    left_out = sorted(set(found) - set(modules))
    if left_out:
        raise SystemExit(f"make_page: web/page/ holds {', '.join(left_out)}, which the order leaves out")
    return "\n".join((here / "page" / name).read_text(encoding="utf-8") for name in modules)


def page_text(version: str, program: str, wasm: str) -> str:
    """The page as one text, or an error naming the part that cannot go inside it."""
    parts = {
        "@STYLE@": (here / "page.css").read_text(encoding="utf-8"),
        "@SCRIPT@": script(),
        # Base64 has no "<": the element that holds it ends where the template ends it.
        "@PROGRAM_BYTES@": base64.b64encode(pathlib.Path(wasm).read_bytes()).decode("ascii"),
        "@PROGRAM@": pathlib.Path(program).read_text(encoding="utf-8"),
    }
    for name, text in parts.items():
        # Inside a <script> or <style> element, this would end it early.
        closing = "</script" if name != "@STYLE@" else "</style"
        if closing in text.lower():
            raise SystemExit(f"make_page: {name} holds {closing}>")
    page = (here / "page.html").read_text(encoding="utf-8").replace("@VERSION@", version)
    # Each part once, in order, and never looked at again for placeholders of its own.
    for name, text in parts.items():
        before, found, after = page.partition(name)
        if not found:
            raise SystemExit(f"make_page: the template has no {name}")
        page = before + text + after
    return page


def page_arguments(description: str, out: str) -> argparse.Namespace:
    """The command line of a script that makes the page: what page_text takes, and where to write."""
    arguments = argparse.ArgumentParser(description=description)
    arguments.add_argument("--version", required=True)
    arguments.add_argument("--program", required=True, help="the .js emcc wrote")
    arguments.add_argument("--wasm", required=True, help="the .wasm emcc wrote")
    arguments.add_argument("--out", required=True, help=out)
    return arguments.parse_args()


def main() -> int:
    given = page_arguments(__doc__, "the page to write")
    pathlib.Path(given.out).write_text(page_text(given.version, given.program, given.wasm), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
