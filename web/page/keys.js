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
const queue = [];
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
  if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " ")) return;
  // Copy, paste and the browser's other shortcuts stay the browser's.
  if ((event.ctrlKey || event.metaKey) && !event.getModifierState("AltGraph")) return;
  if (browserKeeps(event)) return;
  // A device's keyboard that gives no key here: its text comes as input to the answer field.
  if (event.isComposing || event.key === "Unidentified" || event.key === "Process") return;
  const typed = keyEvent(event);
  if (typed === null) return;
  event.preventDefault();  // F1 is not the browser's help, Backspace not "back", arrows no scroll
  lastKeyAt = event.timeStamp;
  push(typed);
});
for (const button of document.querySelectorAll("#keys button")) {
  // A tap must not take the focus from the answer field, or the device's keyboard would close.
  button.addEventListener("pointerdown", (event) => event.preventDefault());
  button.addEventListener("click", () => {
    if (!running) return;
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
