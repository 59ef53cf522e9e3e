// Keys: the queue of key events the editor takes, from the keyboard and the on-screen keys.

// An event is the browser's name of a key (KeyboardEvent.key) or one typed character, as text;
// the editor decodes it (src/platform/web/page_terminal_web.cpp holds the one table of the keys
// it takes, and hands their names over as it starts: takeKey). "resized" is no key: the screen
// changed its number of rows.
const resized = "resized";
const editorKeys = new Set();
function takeKey(name) {
  editorKeys.add(name);
}
// The keys not yet taken, oldest first. A paste of a megabyte comes as a million characters:
// each is taken from the front in constant time (an array's shift moves all the rest).
class KeyQueue {
  #events = [];
  #first = 0;
  get length() {
    return this.#events.length - this.#first;
  }
  set length(zero) {  // emptied, as an array is by length = 0
    this.#events = [];
    this.#first = 0;
  }
  push(...events) {
    for (const event of events) this.#events.push(event);
  }
  shift() {
    if (this.length === 0) return undefined;
    const event = this.#events[this.#first];
    this.#events[this.#first++] = undefined;
    if (this.#first >= 4096 && 2 * this.#first >= this.#events.length) {
      this.#events = this.#events.slice(this.#first);
      this.#first = 0;
    }
    return event;
  }
  filter(test) {
    return this.#events.slice(this.#first).filter(test);
  }
}
const queue = new KeyQueue();
let waiting = null;
let running = false;

function push(event) {
  if (waiting) {
    const resolve = waiting;
    waiting = null;
    resolve(event);
  } else {
    queue.push(event);
  }
}
function nextKey() {
  if (queue.length > 0) return Promise.resolve(queue.shift());
  return new Promise((resolve) => { waiting = resolve; });
}
function pendingKey() {
  return queue.length > 0 ? queue.shift() : null;
}
function discardKeys() {
  const keep = queue.filter((event) => event === resized);
  queue.length = 0;
  queue.push(...keep);
}

function keyEvent(event) {
  if ([...event.key].length === 1) return event.key;
  return editorKeys.has(event.key) ? event.key : null;
}

document.addEventListener("keydown", (event) => {
  if (!running) return;
  // A button of the page keeps the keys that press it (Enter or Space on "Open save…"); every
  // other key the editor uses is the editor's wherever the focus is on the page.
  const onScreenKey = event.target instanceof Element && event.target.closest("#keys") !== null;
  if (event.target instanceof HTMLButtonElement && !onScreenKey && (event.key === "Enter" || event.key === " ")) return;
  // The screen keeps the focus: Tab and Shift-Tab there (or in the answer field) would move it
  // to a button that the next Enter presses. A screen reader reaches the page's buttons by its
  // own keys; the keyboard by the browser's (F6, then Tab from the address bar).
  const plainTab = event.key === "Tab" && !event.ctrlKey && !event.metaKey && !event.altKey;
  if (plainTab && (event.target === screen || event.target === answer)) {
    event.preventDefault();
    return;
  }
  // Copy, paste and the browser's other shortcuts stay the browser's.
  if ((event.ctrlKey || event.metaKey) && !event.getModifierState("AltGraph")) return;
  if (browserKeeps(event)) return;
  // A device's keyboard that gives no key here: its text comes as input to the answer field.
  if (event.isComposing || event.key === "Unidentified" || event.key === "Process") return;
  const typed = keyEvent(event);
  if (typed === null) return;
  event.preventDefault();  // F1 is not the browser's help, Backspace not "back", arrows no scroll
  lastKeyAt = event.timeStamp;
  forgetChosen();
  push(typed);
});
// The on-screen keys are for touch and the mouse: no Tab stops (a screen reader still lists and
// presses them).
for (const button of document.querySelectorAll("#keys button")) {
  button.tabIndex = -1;
  // A tap must not take the focus from the answer field, or the device's keyboard would close.
  button.addEventListener("pointerdown", (event) => event.preventDefault());
  button.addEventListener("click", () => {
    if (!running) return;
    forgetChosen();
    push(button.dataset.key);
  });
}

// Keys the editor has no use for that browsers and their players do: Alt with a letter, a
// digit or a named key (the browser's menus, back, forward and home). Alt with a key that gives
// a character of its own (a Mac's Option: "@" on some layouts, "ø") still types that
// character. F6 (the address bar), F11 (full screen) and F12 (the developer tools) are not in
// the editor's table of keys (takeKey), so they stay the browser's too.
function browserKeeps(event) {
  if (!event.altKey || event.getModifierState("AltGraph")) return false;
  return [...event.key].length > 1 || /^[A-Za-z0-9]$/.test(event.key);
}
