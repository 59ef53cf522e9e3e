"""The web page's weight by part: what make_page.py puts into it (web/page.html's markup, page.css,
each module of web/page/ in the page's order, the script emcc wrote and the WebAssembly as
base64), each raw and gzip -9, beside the page itself. The markup is the page less every other
part, so that the rows add up to the page; a part that is not found in the page as it is here
means the page was built from another tree, and the account fails."""
import base64
import gzip
import pathlib
import sys

repository = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(repository / "web"))
from make_page import modules  # noqa: E402

size_budget = 1_500_000  # bytes of the one file, as bench/web has it


def zipped(data):
    return len(gzip.compress(data, 9))


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    page = (build / "questmoor-edit.html").read_bytes()
    web = repository / "web"
    parts = [("page.css", (web / "page.css").read_bytes())]
    parts += [(f"web/page/{name}", (web / "page" / name).read_bytes()) for name in modules]
    parts.append(("questmoor-edit.js (runs the editor)", (build / "questmoor-edit.js").read_bytes()))
    wasm = (build / "questmoor-edit.wasm").read_bytes()
    parts.append(("questmoor-edit.wasm as base64", base64.b64encode(wasm)))
    missing = [name for name, data in parts if data not in page]
    markup = len(page) - sum(len(data) for _, data in parts)
    print(f"{'part':44} {'bytes':>9} {'gzip -9':>9} {'of page':>8}")
    for name, data in [("web/page.html (the markup, and the joins)", None)] + parts:
        raw = markup if data is None else len(data)
        packed = "" if data is None else zipped(data)
        print(f"{name:44} {raw:>9} {packed:>9} {100 * raw / len(page):>7.1f}%")
    print(f"{'the editor itself (questmoor-edit.wasm)':44} {len(wasm):>9} {zipped(wasm):>9}")
    print(f"{'the page':44} {len(page):>9} {zipped(page):>9} {'':>8}  budget {size_budget}"
          + ("  OVER" if len(page) > size_budget else ""))
    if missing:
        print(f"not found in the page as they are in this tree: {', '.join(missing)}", file=sys.stderr)
    return 1 if missing or len(page) > size_budget else 0


if __name__ == "__main__":
    sys.exit(main())
