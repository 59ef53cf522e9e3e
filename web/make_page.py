#!/usr/bin/env python3
"""Writes questmoor-edit.html: the page template with its style, its script and the compiled
editor (one script that holds the WebAssembly) put inside, so that the page is one file."""
import argparse
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent


def main() -> int:
    arguments = argparse.ArgumentParser(description=__doc__)
    arguments.add_argument("--version", required=True)
    arguments.add_argument("--program", required=True, help="the .js emcc wrote")
    arguments.add_argument("--out", required=True)
    given = arguments.parse_args()
    parts = {
        "@STYLE@": (here / "page.css").read_text(encoding="utf-8"),
        "@SCRIPT@": (here / "page.js").read_text(encoding="utf-8"),
        "@PROGRAM@": pathlib.Path(given.program).read_text(encoding="utf-8"),
    }
    for name, text in parts.items():
        # Inside a <script> or <style> element, this would end it early.
        closing = "</script" if name != "@STYLE@" else "</style"
        if closing in text.lower():
            print(f"make_page: {name} holds {closing}>", file=sys.stderr)
            return 1
    page = (here / "page.html").read_text(encoding="utf-8").replace("@VERSION@", given.version)
    # Each part once, in order, and never looked at again for placeholders of its own.
    for name, text in parts.items():
        before, found, after = page.partition(name)
        if not found:
            print(f"make_page: the template has no {name}", file=sys.stderr)
            return 1
        page = before + text + after
    pathlib.Path(given.out).write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
