// The bell, seen and heard: the screen flashes and a short tone sounds.

// The flash is an animation of the style, painted in the frames it lasts. A page may make a
// sound only after the player's first key or tap, so the sound is made ready then, never
// before; it rests (suspended, no work for the browser) but while a tone plays. The flash comes
// at most 2.5 times a second: never the three flashes a second that can harm.
function bell() {
  flash();
  tone();
  sayBell();
}
let audio = null;
let lastFlashAt = -Infinity;
function wakeAudio() {
  const Context = window.AudioContext ?? window.webkitAudioContext;
  if (audio || !Context) return;
  audio = new Context();
  audio.suspend().catch(() => {});
}
for (const type of ["keydown", "pointerdown", "click"]) document.addEventListener(type, wakeAudio, true);
function flash() {
  const now = performance.now();
  if (now - lastFlashAt < 400) return;
  lastFlashAt = now;
  screen.classList.remove("bell");
  void screen.offsetWidth;  // the animation starts anew
  screen.classList.add("bell");
}
screen.addEventListener("animationend", () => screen.classList.remove("bell"));
function tone() {
  // The bell answers a key: the browser lets a page's sound resume that soon after one.
  audio?.resume().then(sound, () => {});
}
function sound() {
  const start = audio.currentTime;
  const oscillator = audio.createOscillator();
  const volume = audio.createGain();
  oscillator.type = "square";
  oscillator.frequency.value = 800;
  volume.gain.setValueAtTime(0.0001, start);
  volume.gain.exponentialRampToValueAtTime(0.08, start + 0.005);
  volume.gain.exponentialRampToValueAtTime(0.0001, start + 0.12);
  oscillator.connect(volume).connect(audio.destination);
  oscillator.start(start);
  oscillator.stop(start + 0.13);
  oscillator.addEventListener("ended", () => {
    if (--sounding === 0) audio.suspend().catch(() => {});
  });
  ++sounding;
}
let sounding = 0;
