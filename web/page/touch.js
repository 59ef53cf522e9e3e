// Touch: a finger on the screen does what the keys would.

// A tap on an entry of the main menu presses its digit; a tap on a row of the list the ☼ stands
// in (the member list, the sheet, a picker) sends the arrows that move the ☼ there, and a tap on
// the ☼'s own row is Enter; a swipe up or down on a picker (the class list, the item list) is
// PgDn or PgUp. Only touch events: a mouse click on the screen still selects text, as on any page.
const sun = "\u263c";
let touchedAt = null;
screen.addEventListener("touchstart", (event) => {
  const touch = event.touches.length === 1 ? event.touches[0] : null;
  touchedAt = touch ? { x: touch.clientX, y: touch.clientY } : null;
}, { passive: true });
screen.addEventListener("touchcancel", () => { touchedAt = null; });
screen.addEventListener("touchend", (event) => {
  const from = touchedAt;
  touchedAt = null;
  const touch = event.changedTouches[0];
  if (!from || !touch || !running || answerAsked) return;
  const start = cellAt(from.x, from.y);
  if (!start) return;
  const height = cells[start.line - 1][0].getBoundingClientRect().height;
  const dx = touch.clientX - from.x;
  const dy = touch.clientY - from.y;
  let keys = [];
  if (Math.abs(dy) >= 2 * height && Math.abs(dy) > Math.abs(dx)) keys = swiped(start, dy < 0);
  else if (Math.abs(dy) < height && Math.abs(dx) < 2 * height) keys = tapped(start);
  if (keys.length === 0) return;
  event.preventDefault();  // no mouse events after it: no text selected, no zoom of a double tap
  for (const key of keys) push(key);
});

// The cell under a point of the window, as { line, column } from 1, or null.
function cellAt(x, y) {
  // Upright on a phone the columns left and right of those shown are laid out outside the
  // screen, which cuts them off: a point outside it is on none.
  const shown = screen.getBoundingClientRect();
  if (x < shown.left || x >= shown.right) return null;
  for (let line = 1; line <= rowsShown; ++line) {
    const box = screen.children[line - 1].getBoundingClientRect();
    if (y < box.top || y >= box.bottom) continue;
    const column = cells[line - 1].findIndex((cell) => {
      const cellBox = cell.getBoundingClientRect();
      return cellBox.width > 0 && x >= cellBox.left && x < cellBox.right;
    });
    return column < 0 ? null : { line, column: column + 1 };
  }
  return null;
}
function lineText(line) {
  return cells[line - 1].map((cell) => cell.textContent).join("");
}
// Where the ☼ of the list in use stands: of the ☼s shown, the rightmost (a picker opens right
// of the sheet, whose ☼ stays on the field being chosen for), with how many are shown.
function listInUse() {
  let found = null;
  let count = 0;
  for (let line = 1; line <= rowsShown; ++line) {
    cells[line - 1].forEach((cell, index) => {
      if (cell.textContent !== sun) return;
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
  return [rowCells[list.column], rowCells[list.column + 1]].some((cell) => cell && cell.textContent.trim() !== "");
}
function tapped({ line, column }) {
  const list = listInUse();
  if (!list) {
    // The main menu: its entries are a digit, a blank and a word ("3 Edit").
    const text = lineText(line);
    const entry = /^( *)([0-9]) \S.*?( *)$/.exec(text);
    if (!entry || column <= entry[1].length || column > text.length - entry[3].length) return [];
    return [entry[2]];
  }
  if (column < list.column || !entryRow(list, line)) return [];
  if (line === list.line) return ["Enter"];
  // Every row from the ☼ to the one tapped is the list's, one arrow each.
  const step = line > list.line ? 1 : -1;
  for (let between = list.line + step; between !== line; between += step) {
    if (!entryRow(list, between)) return [];
  }
  return new Array(Math.abs(line - list.line)).fill(step > 0 ? "ArrowDown" : "ArrowUp");
}
function swiped({ line, column }, upward) {
  const list = listInUse();
  if (!list?.pickers || column < list.column || !entryRow(list, line)) return [];
  return [upward ? "PageDown" : "PageUp"];
}
