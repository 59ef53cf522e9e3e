// Touch: a finger on the screen does what the keys would, only when the player means it.

// A tap on a row of the list the ☼ stands in (the member list, the sheet, a picker) sends the
// arrows that move the ☼ there; a tap on the row the ☼ was moved to by the tap before is Enter.
// A tap on the ☼'s row that no tap of the player's put it on (a picker opens on its first
// entry, a page turned puts it on the top row) only marks the row: a second tap acts. On the
// main menu a tap on an entry presses its digit, but an entry that saves or ends the run is
// first marked, and only a second tap on it presses it. A swipe up or down on a picker (the
// class list, the item list) is PgDn or PgUp. A finger that moves (a drag, a scroll) or stays
// down (a long press, holding the phone) is no tap. Only touch events: a mouse click on the
// screen still selects text, as on any page; the keys keep their meaning.
const sun = "\u263c";
const markedEntries = ["Save", "Exit"];  // the main menu's entries a single tap must not press
const longPress = 500;                   // ms a finger down is a press held, not a tap
let touchedAt = null;
// The row a tap chose (the ☼ moved there, or the row marked): its line and its text but for the
// ☼'s column, as it was shown.
let chosen = null;
function forgetChosen() {
  chosen = null;
  unmark();
}
function unmark() {
  unmarkCells();
}
function mark(line, from, to) {
  forgetChosen();
  markCells(line, from, to);
}
screen.addEventListener("touchstart", (event) => {
  const touch = event.touches.length === 1 ? event.touches[0] : null;
  touchedAt = touch ? { x: touch.clientX, y: touch.clientY, at: event.timeStamp, moved: 0 } : null;
}, { passive: true });
screen.addEventListener("touchmove", (event) => {
  const touch = event.touches[0];
  if (!touchedAt || !touch) return;
  touchedAt.moved = Math.max(touchedAt.moved, Math.hypot(touch.clientX - touchedAt.x, touch.clientY - touchedAt.y));
}, { passive: true });
screen.addEventListener("touchcancel", () => { touchedAt = null; });
screen.addEventListener("touchend", (event) => {
  const from = touchedAt;
  touchedAt = null;
  const touch = event.changedTouches[0];
  if (!from || !touch || !running || answerAsked) return;
  const start = cellAt(from.x, from.y);
  if (!start) return;
  const height = cellBox(start.line, 1).height;
  const dx = touch.clientX - from.x;
  const dy = touch.clientY - from.y;
  const moved = Math.max(from.moved, Math.hypot(dx, dy));
  const tap = moved <= Math.min(height / 3, 8) && event.timeStamp - from.at < longPress;
  let keys = [];
  if (Math.abs(dy) >= 2 * height && Math.abs(dy) > Math.abs(dx)) {
    // The row chosen stays chosen only where it shows the same entry after the page turned.
    keys = swiped(start, dy < 0);
    if (keys.length > 0) unmark();
  } else if (tap) {
    keys = tapped(start);
  }
  // No mouse events after it: no text selected, no zoom of a double tap.
  if (tap || keys.length > 0) event.preventDefault();
  for (const key of keys) push(key);
});

// The cell under a point of the window, as { line, column } from 1, or null.
function cellAt(x, y) {
  // Upright on a phone the columns left and right of those shown are laid out outside the
  // screen, which cuts them off: a point outside it is on none.
  const shown = screen.getBoundingClientRect();
  if (x < shown.left || x >= shown.right) return null;
  for (let line = 1; line <= rowsShown; ++line) {
    const box = rowElements[line - 1].getBoundingClientRect();
    if (y < box.top || y >= box.bottom) continue;
    const column = cells[line - 1].findIndex((_, index) => {
      const shownBox = cellBox(line, index + 1);
      return shownBox.width > 0 && x >= shownBox.left && x < shownBox.right;
    });
    return column < 0 ? null : { line, column: column + 1 };
  }
  return null;
}
function lineText(line) {
  return cells[line - 1].map((cell) => cell.text).join("");
}
// Where the ☼ of the list in use stands: of the ☼s shown, the rightmost (a picker opens right
// of the sheet, whose ☼ stays on the field being chosen for), with how many are shown.
function listInUse() {
  let found = null;
  let count = 0;
  for (let line = 1; line <= rowsShown; ++line) {
    cells[line - 1].forEach((cell, index) => {
      if (cell.text !== sun) return;
      ++count;
      if (!found || index + 1 > found.column) found = { line, column: index + 1 };
    });
  }
  return found && { ...found, pickers: count > 1 };
}
// A row of that list: text in one of the two cells after the ☼'s column ("☼1 Taddeo",
// "☼ Strength").
function entryRow(list, line) {
  const rowCells = cells[line - 1];
  return [rowCells[list.column], rowCells[list.column + 1]].some((cell) => cell && cell.text.trim() !== "");
}
// A row's text but for the cell the ☼ of a list stands in when it is on the row.
function besideSun(line, column) {
  const text = cells[line - 1].map((cell) => cell.text);
  text[column - 1] = "";
  return text.join("");
}
function tapped({ line, column }) {
  const list = listInUse();
  if (!list) {
    // The main menu: its entries are a digit, a blank and a word ("3 Edit").
    const text = lineText(line);
    const entry = /^( *)([0-9]) (\S+).*?( *)$/.exec(text);
    if (!entry || column <= entry[1].length || column > text.length - entry[4].length) {
      forgetChosen();
      return [];
    }
    if (!markedEntries.includes(entry[3]) || (chosen?.line === line && chosen.text === text)) {
      forgetChosen();
      return [entry[2]];
    }
    mark(line, entry[1].length + 1, text.length - entry[4].length);
    chosen = { line, text };
    return [];
  }
  if (column < list.column || !entryRow(list, line)) return [];
  if (line === list.line) {
    if (chosen?.line === line && chosen.text === besideSun(line, list.column)) {
      forgetChosen();
      return ["Enter"];
    }
    mark(line, list.column, columns);
    chosen = { line, text: besideSun(line, list.column) };
    return [];
  }
  // Every row from the ☼ to the one tapped is the list's, one arrow each.
  const step = line > list.line ? 1 : -1;
  for (let between = list.line + step; between !== line; between += step) {
    if (!entryRow(list, between)) return [];
  }
  forgetChosen();
  chosen = { line, text: besideSun(line, list.column) };
  return new Array(Math.abs(line - list.line)).fill(step > 0 ? "ArrowDown" : "ArrowUp");
}
function swiped({ line, column }, upward) {
  const list = listInUse();
  if (!list?.pickers || column < list.column || !entryRow(list, line)) return [];
  return [upward ? "PageDown" : "PageUp"];
}
