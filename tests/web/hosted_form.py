"""The hosted form as the tests serve it: the built folder, a later release made from the same
build, each published where the case's server serves app/."""
import os
import pathlib
import shutil
import subprocess
import sys

from page_harness import built_page, instrumented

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
                    "--program", str(built_page().parent / "questmoor-edit.js"),
                    "--wasm", str(built_page().parent / "questmoor-edit.wasm"), "--out", str(out)], check=True)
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

