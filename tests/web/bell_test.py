#!/usr/bin/python3
"""The bell, seen and heard: the screen's flash painted, the tone at the output, the sound ready
only after the first key and resting again after the tone."""
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from page_harness import linux_run, open_page, run_cases, same_screen, served_with_script_first  # noqa: E402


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


if __name__ == "__main__":
    sys.exit(run_cases(globals()))
