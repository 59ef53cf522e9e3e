#!/usr/bin/python3
"""The page for every player: the bell seen and heard, the screen heard by a screen reader, and
every screen checked for accessibility and reached by the keyboard, and the browser's zoom
enlarging the text."""
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import (Failed, axe_violations, demo_save, edit_steps, engine, given_in_place, linux_run,  # noqa: E402
                          load, open_page, palette, rewrite_in_place, run_cases, same_screen,
                          served_with_script_first)


# Counts the audio contexts the page makes, from before its first script, with when each was
# made and when the player's first key, tap or click came (seen by the window before the page
# sees it), and listens to what reaches each one's output: every block of samples sent to the
# speakers also goes through a processor that keeps the loudest sample and whether it came while
# the context ran.
audio_tap = """
    window.questmoorHeard = {contexts: 0, madeAt: [], firstInputAt: null, peak: 0, notNumbers: 0, states: []};
    for (const type of ['keydown', 'pointerdown', 'click'])
      window.addEventListener(type, () => { window.questmoorHeard.firstInputAt ??= performance.now(); }, true);
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...options) {
        super(...options);
        window.questmoorHeard.contexts++;
        window.questmoorHeard.madeAt.push(performance.now());
        this.questmoorTap = this.createScriptProcessor(1024, 1, 1);
        this.questmoorTap.onaudioprocess = (e) => {
          // A sample that is no number (WebKit has handed a processor such a block under load)
          // is counted apart, so that it cannot hide the loudest real one.
          for (const s of e.inputBuffer.getChannelData(0)) {
            if (Number.isFinite(s)) window.questmoorHeard.peak = Math.max(window.questmoorHeard.peak, Math.abs(s));
            else window.questmoorHeard.notNumbers++;
          }
        };
        this.questmoorTap.connect(this.destination);  // a processor runs only when connected; it sends silence
        // A processor runs on the page's thread, and on a loaded machine a block that thread was
        // late for never reaches it: the output is also recorded, off that thread, where the
        // engine can record one.
        if (window.MediaRecorder) {
          this.questmoorRecorded = this.createMediaStreamDestination();
          const recorder = new MediaRecorder(this.questmoorRecorded.stream);
          window.questmoorRecording = {recorder, chunks: []};
          recorder.ondataavailable = (e) => window.questmoorRecording.chunks.push(e.data);
          recorder.start();
        }
        this.addEventListener('statechange', () => window.questmoorHeard.states.push(this.state));
      }
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      const result = connect.call(this, target, ...rest);
      if (target instanceof AudioDestinationNode && this.context.questmoorTap && this !== this.context.questmoorTap) {
        connect.call(this, this.context.questmoorTap);
        if (this.context.questmoorRecorded) connect.call(this, this.context.questmoorRecorded);
      }
      return result;
    };
"""
# The loudest sample of what was recorded of the output, or null where nothing could be (no
# recorder, or one that has not given its recording within ten seconds: WebKit's may not).
recorded_peak = """
    const recording = window.questmoorRecording;
    if (!recording) return null;
    const loudest = async () => {
      if (recording.recorder.state !== 'inactive') {
        await new Promise((stopped) => { recording.recorder.onstop = stopped; recording.recorder.stop(); });
      }
      const sound = await new OfflineAudioContext(1, 1, 48000).decodeAudioData(await new Blob(recording.chunks).arrayBuffer());
      let peak = 0;
      for (let channel = 0; channel < sound.numberOfChannels; ++channel)
        for (const s of sound.getChannelData(channel)) if (Number.isFinite(s)) peak = Math.max(peak, Math.abs(s));
      return peak;
    };
    return Promise.race([loudest().catch(() => null), new Promise((late) => setTimeout(() => late(null), 10000))]);
"""


def case_bell_is_seen_and_heard(checks, work, server, page_name, binary):
    with open_page(work) as page:
        url = server.url(page_name)
        if page.engine == "webkit":
            # Its driver runs no script before a page's own: the tap is at the head of the page.
            url = server.url(served_with_script_first(work, page_name, audio_tap, "tapped-" + page_name))
        else:
            page.before_load(audio_tap)
        page.open(url)
        played = hasattr(page, "loudest_played")  # Firefox plays to a sound server that records it
        if played:
            checks.check("the sound server has played nothing from the load to the first key", page.loudest_played() == 0,
                         f"loudest sample {page.loudest_played():.4f}")
        # Every painted frame from here on: whether the screen showed the bell's flash in it.
        page.js("""window.questmoorFrames = []; const screen = document.getElementById('screen');
                   const look = () => { questmoorFrames.push(screen.classList.contains('bell') &&
                                                          getComputedStyle(screen).filter.includes('invert'));
                                        if (questmoorFrames.length < 2000) requestAnimationFrame(look); };
                   requestAnimationFrame(look);""")
        checks.check("frames are painted before the key (so that a flash can be seen in one)",
                     page.wait_until("questmoorFrames.length >= 3"), str(page.js("return questmoorFrames.length")))
        page.keys("2")  # Save with nothing loaded: refused with the bell
        page.wait_until("window.questmoorHeard.peak > 0.01 && window.questmoorHeard.states.at(-1) === 'suspended'")
        # The flash is in the first frame painted after the bell, however late that one comes.
        page.wait_until("questmoorFrames.some((seen) => seen)")
        heard = page.js("return window.questmoorHeard")
        # What the processor missed, the recording may hold.
        recorded = page.js_async(recorded_peak) if heard["peak"] <= 0.01 else None
        heard["recorded"] = recorded if isinstance(recorded, (int, float)) else None
        frames = page.js("return window.questmoorFrames")
        flashed = sum(1 for seen in frames if seen)
        checks.check("the bell's flash was painted", flashed >= 1, f"{flashed} of {len(frames)} frames")
        print(f"     the flash was in {flashed} of {len(frames)} painted frames")
        checks.check("the first key made the sound ready, and nothing before it did",
                     heard["contexts"] == 1 and heard["firstInputAt"] is not None
                     and heard["madeAt"][0] >= heard["firstInputAt"], str(heard))
        checks.check("the bell's tone reached the output", max(heard["peak"], heard["recorded"] or 0) > 0.01, str(heard))
        checks.check("and the sound rests again after it (no work while the editor waits)",
                     "running" in heard["states"] and heard["states"][-1] == "suspended", str(heard))
        if played:
            deadline = time.monotonic() + 3
            while page.loudest_played() <= 0.01 and time.monotonic() < deadline:
                time.sleep(0.05)
            checks.check("the sound server played the tone", page.loudest_played() > 0.01,
                         f"loudest sample {page.loudest_played():.4f}")
        checks.check("the flash is over", page.wait_until(
            "!getComputedStyle(document.getElementById('screen')).filter.includes('invert')"))
        screen, _, _ = linux_run(binary, work, ["2"])
        same_screen(checks, "the menu after the refused choice", page, screen)


# What the live region says, each time it changes, from before the first key.
said_log = """
    window.questmoorSaid = [];
    new MutationObserver(() => questmoorSaid.push(document.getElementById('said').textContent))
      .observe(document.getElementById('said'), {childList: true, characterData: true, subtree: true});
"""


# The changed-file question comes only where the page saves in place, which needs the File
# System Access API (Chromium): the other engines save by download, and their case says the
# download's lines instead of that question and "Save complete!".
def case_screen_reader_hears_the_screen(checks, work, server, page_name, binary):
    in_place = engine().engine == "chromium"
    with open_page(work) as page:
        page.open(server.url(page_name))
        said = page.js("const s = document.getElementById('said'); return s && [s.getAttribute('aria-live'), s.textContent]")
        checks.check("a polite live region says the menu", said and said[0] == "polite" and
                     "Questmoor Savestate Editor" in said[1] and "1 Load" in said[1], str(said))
        if not said:
            raise Failed("the page has no live region")
        page.js(said_log)
        if in_place:
            given_in_place(page, "demo.sav", demo_save.read_bytes())
        else:
            page.give_file(demo_save)
        page.keys("1")
        checks.check("the listing and its prompt are said",
                     "Load what file?" in page.js("return questmoorSaid.at(-1)") and
                     "demo    .sav" in page.js("return questmoorSaid.at(-1)"), str(page.js("return questmoorSaid")))
        page.keys("demo.sav")
        typed = page.js("return questmoorSaid.length")
        checks.check("the typing of an answer is not said again letter by letter", typed == 1,
                     str(page.js("return questmoorSaid")))
        page.keys("Enter", "3")
        before = page.js("return questmoorSaid.length")
        page.keys("Down", "Down", "Up")
        moves = page.js("return questmoorSaid.slice(arguments[0])", before)
        checks.check("each move of the ☼ says the row it moved to, and only that row",
                     [said.rstrip() for said in moves] == ["2 Wenna", "3 Gorm", "2 Wenna"], str(moves))
        page.keys("Enter", "Down", "Enter")
        checks.check("a field's prompt is said", "Limit = 255 ?" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid.slice(arguments[0])", before)))
        page.keys("99", "Enter")
        checks.check("the changed field is said", "99" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid.at(-1)")))
        page.keys("Esc", "Esc")
        if in_place:
            rewrite_in_place(page, "demo.sav", [[5000, 0xAB]])
            page.keys("2")
            checks.check("the changed-file question is said",
                         "The file has changed on disk since it was loaded." in page.js("return questmoorSaid.at(-1)"),
                         str(page.js("return questmoorSaid.at(-1)")))
            page.keys("Y")
            checks.check("Save complete is said", "Save complete! press  buttons!" in page.js("return questmoorSaid.at(-1)"),
                         str(page.js("return questmoorSaid.at(-1)")))
        else:
            page.keys("2")
            last = page.js("return questmoorSaid.at(-1)")
            checks.check("the download's lines are said", "The edited file is offered as a download:" in last and
                         "demo.sav" in last and "Check that the browser kept it before you leave." in last, last)
    with open_page(work) as page:
        page.open(server.url(page_name))
        page.js(said_log)
        page.give_file(demo_save)
        page.keys("1", "nothere.sav", "Enter")
        checks.check("File not found is said", "File not found" in page.js("return questmoorSaid.at(-1)"),
                     str(page.js("return questmoorSaid")))


def tab_round(page):
    """Tab from the screen until the focus is on it again (at most 20 stops): each stop's name,
    size, opacity, visibility and whether it is inside the window."""
    page.js("document.getElementById('screen').focus()")
    stops = []
    for _ in range(20):
        page.keys("Tab", idle=False)
        stop = page.js("""const e = document.activeElement; const r = e.getBoundingClientRect();
                          const s = getComputedStyle(e);
                          return [e.id || e.dataset.key || e.tagName, r.width, r.height, Number(s.opacity),
                                  s.visibility, r.right > 0 && r.bottom > 0 && r.left < innerWidth && r.top < innerHeight];""")
        stops.append(stop)
        if stop[0] == "screen":
            break
    return stops


# In Chromium the file is saved in place (through a handle), so its screens include the question
# about a file changed on disk; the other engines save by download, and the screens of that.
def case_every_screen_for_everyone(checks, work, server, page_name, binary):
    in_place = engine().engine == "chromium"
    incomplete = set()
    screens = []

    def no_violation(page, name):
        violations, unsure = axe_violations(page)
        incomplete.update(unsure)
        screens.append(len(violations))
        checks.check(f"axe-core finds nothing on {name}", not violations, "\n  ".join(violations))

    with open_page(work) as page:
        page.open(server.url(page_name))
        checks.check("the page has one level-one heading", page.js("return document.querySelectorAll('h1').length") == 1)
        checks.check("the screen has a role", page.js("return document.getElementById('screen').getAttribute('role')")
                     == "application")
        no_violation(page, "the menu")
        window_focused = page.focus_window()
        # Every Tab stop, from the screen round to it again: each one is seen where it is. Safari
        # by default does not stop at buttons (WebKitGTK's MiniBrowser does): whichever stops an
        # engine makes, none is unseen and the round comes back to the screen.
        stops = tab_round(page)
        hidden = [stop for stop in stops if stop[1] < 8 or stop[2] < 8 or stop[3] == 0 or stop[4] != "visible" or not stop[5]]
        print(f"     the Tab stops: {[stop[0] for stop in stops]}")
        checks.check("no Tab stop is unseen", not hidden and stops[-1][0] == "screen",
                     f"unseen: {hidden}; stops: {[stop[0] for stop in stops]}")
        # The focus is seen where the browser's window can hold it: every engine but Firefox under
        # its driver (focus_window says why).
        if engine().engine != "firefox":
            checks.check("the browser's window has the focus", window_focused)
            outline = page.js("const s = getComputedStyle(document.getElementById('screen'));"
                              "return [document.activeElement.id, s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor];")
            checks.check("the screen with the focus shows an outline", outline[0] == "screen" and outline[1] != "none"
                         and outline[2] >= 1 and outline[3] != palette[0], str(outline))
        if in_place:
            given_in_place(page, "demo.sav", demo_save.read_bytes())
        else:
            page.give_file(demo_save)
        page.keys("1")
        no_violation(page, "the listing and its prompt")
        page.keys("demo.sav", "Enter")
        no_violation(page, "the loaded menu")
        for name, keys in edit_steps[1:]:
            page.keys(*keys)
            no_violation(page, name)
        if in_place:
            rewrite_in_place(page, "demo.sav", [[5000, 0xAB]])
            page.keys("2")
            no_violation(page, "the changed-file question")
            page.keys("Y")
            no_violation(page, "the save's confirmation")
        else:
            page.keys("2")
            checks.check("the save offers a download", "offered as a download" in page.text(), page.text())
            no_violation(page, "the file offered as a download, and the note")
        page.keys("x", "F1")
        no_violation(page, "the menu's help")
        page.keys("Esc", "4")
        no_violation(page, "the goodbye and Start again")
    # A phone's screen (where the engine's driver has touch; WebKit's window is no narrower than
    # 447 pixels and has none).
    with open_page(work, max(360, getattr(engine(), "narrowest", 360)), 740, touch=engine().touch_capable) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys("1", "demo.sav", "Enter", "3", "Enter", "Down", "Enter", "42", "Enter", "Esc", "Esc", "2")
        no_violation(page, "a phone's screen after a save by download, with its note")
        page.keys("x", "1", "x", "1")
        page.keys("nothere.sav", "Enter")
        no_violation(page, "File not found")
    print(f"     axe-core: {len(screens)} screens, {sum(screens)} violations")
    print(f"     axe-core left for a person to judge: {sorted(incomplete)}")


def physical_text(page):
    """The screen's font size in the screen's pixels, its left and right edges, and how far the
    page scrolls to the right."""
    size, left, right, scroll_width, width = page.js(
        "const s = document.getElementById('screen'); const r = s.getBoundingClientRect();"
        "return [parseFloat(s.style.fontSize), r.left + scrollX, r.right + scrollX,"
        " document.documentElement.scrollWidth, innerWidth];")
    return size * page.device_pixels_per_css_pixel(), left, right, scroll_width, width


def case_zoom_enlarges_the_text(checks, work, server, page_name, binary):
    with open_page(work, windowed=True) as page:
        page.open(server.url(page_name))
        page.give_file(demo_save)
        page.keys(*load, "3", "Enter")
        sizes = {}
        _, middle, high = page.zoom_levels
        for zoom in [1, middle, high, 1]:
            page.set_zoom(zoom)
            page.wait_rendered()
            page.wait_idle()
            size, left, right, scroll_width, width = physical_text(page)
            sizes.setdefault(zoom, []).append(size)
            checks.check(f"at {round(zoom * 100)} % every column can be seen: none left of the page, the page scrolls to the last",
                         left >= 0 and right <= max(scroll_width, width) + 0.5, str([left, right, scroll_width, width]))
        print(f"     the text in the screen's pixels at {', '.join(f'{round(z * 100)} %' for z in sizes)}: {sizes}")
        checks.check("zoom makes the text larger", sizes[1][0] < sizes[middle][0] < sizes[high][0], str(sizes))
        checks.check("and back at 100 % it is as it was", abs(sizes[1][0] - sizes[1][1]) < 0.3, str(sizes))
        # A screen of twice the density (the window keeps its CSS pixels): no zoom, the screen
        # fits. MiniBrowser takes its density from its display once, at start: WebKit has no
        # move to a denser screen to check.
        if hasattr(page, "set_density"):
            page.set_density(2)
            page.wait_rendered()
            page.wait_idle()
            size, left, right, scroll_width, width = physical_text(page)
            checks.check("on a screen of twice the density the screen still fits the window", right <= width + 0.5
                         and abs(size - 2 * sizes[1][0]) < 1, str([size, right, width]))
        screen, _, _ = linux_run(binary, work, load + ["3", "Enter"])
        same_screen(checks, "the sheet after the zooms", page, screen)


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
