// The screen's fit: a font size for all its columns and rows, or upright on a phone those in use.

// A window where all rows would take a font smaller than readable shows the least rows, as a
// short terminal does. The size is first worked out from the font's measure, then taken down
// while the screen as laid out is wider or taller than its space: an engine may round each cell
// to whole pixels (WebKit does), which makes a row of cells wider than their count times the
// measure.
//
// The text is never smaller than smallestText: 80 columns of it fit a window 340 px wide (the
// narrowest phones, held on their side), and 25 rows of it 210 px high. A window or a space too
// small for that keeps the screen at that size, and the page scrolls to it.
//
// A phone held upright (a coarse pointer, a window taller than wide) would show all columns in
// text too small to read: there the font is sized to the columns the screen uses, from the
// leftmost to the rightmost holding something to see, and the screen is shifted so that the
// first of them is at the window's left edge. The fit changes only when those columns do (a
// new screen), never on a key that leaves them as they are.
const smallestReadable = 8;  // below it, the least rows
const smallestText = 7;
const sizeStep = 0.25;
const upright = matchMedia("(pointer: coarse) and (orientation: portrait)");
let fittedSpan = null;  // the columns fitted to, { left, right } from 0, or null for all of them
function fit() {
  if (cells.length === 0) return;  // the editor has not said its screen's size yet
  fittedSpan = upright.matches ? spanInUse() : null;
  if (fittedSpan) fitSpan(fittedSpan);
  else fitColumns();
}
// The first fit, before the cells are made: the rows shown and the font size from the font's
// measure alone, which the fit as laid out corrects, if it must, once the first frame is drawn.
function firstFit() {
  const { lines } = firstSize(columns);
  showRows(lines);
}
function fitColumns() {
  screen.classList.remove("span");
  screen.style.width = "";
  const { width, height, lines, fontSize } = firstSize(columns);
  let size = fontSize;
  for (;;) {
    const laidOut = screen.getBoundingClientRect();
    const fits = Math.max(laidOut.width, screen.scrollWidth) <= width && heightOf(lines) <= height;
    if (fits || size <= smallestText) {
      scrollsAtSmallest(fits);
      break;
    }
    size -= sizeStep;
    screen.style.fontSize = size + "px";
  }
  showRows(lines);
}
// The columns from left to right fill the width, or the height holds the rows; the screen is
// as wide as the window (or the columns from the first shown to the last), the columns left of
// the first shown moved out of it to the left.
function fitSpan({ left, right }) {
  screen.classList.add("span");
  screen.style.width = "";
  const { width, height, lines, fontSize } = firstSize(right - left + 1);
  let size = fontSize;
  for (;;) {
    const fits = columnEdge(right + 1) - columnEdge(left) <= width && heightOf(lines) <= height;
    if (fits || size <= smallestText) {
      scrollsAtSmallest(fits);
      break;
    }
    size -= sizeStep;
    screen.style.fontSize = size + "px";
  }
  // Where the columns from the first of the span to the last of the screen are narrower than
  // the window, columns before the span fill it instead of a blank.
  let first = left;
  while (first > 0 && columnEdge(columns) - columnEdge(first - 1) <= width) --first;
  screen.style.setProperty("--shift", columnEdge(first) + "px");
  screen.style.width = Math.min(width, columnEdge(columns) - columnEdge(first)) + "px";
  showRows(lines);
}
// The font size from the font's measure: the given number of columns across the space, all
// rows (or the least rows) down it.
function firstSize(across) {
  const frame = document.getElementById("frame");
  const probe = document.createElement("span");
  probe.textContent = "M".repeat(columns);
  probe.style.cssText = "position:absolute;visibility:hidden;font-size:100px;white-space:pre";
  screen.append(probe);
  const cellWidth = probe.getBoundingClientRect().width / columns / 100;
  probe.remove();
  const lineHeight = 1.2;
  const { width, height } = spaceAtNoZoom(frame);
  const byWidth = width / (across * cellWidth);
  const size = (lines) => Math.min(byWidth, height / (lines * lineHeight));
  let lines = rows;
  if (size(rows) < smallestReadable && size(leastRows) >= smallestReadable) lines = leastRows;
  if (lines !== rowsShown) rowElements[rows - 1]?.classList.toggle("hidden", lines < rows);
  const fontSize = Math.max(smallestText, Math.floor(size(lines) / sizeStep) * sizeStep);
  screen.style.fontSize = fontSize + "px";
  return { width, height, lines, fontSize };
}
// The height of the screen's rows shown: the screen's own box is stretched to the frame's height,
// and where its rows are taller than that they overflow it.
function heightOf(lines) {
  const box = screen.getBoundingClientRect();
  return Math.max(box.height, rowElements[lines - 1].getBoundingClientRect().bottom - box.top);
}
// The screen at its smallest text does not fit its space: the page scrolls (its space is then
// worked out from the window, see spaceAtNoZoom), until a larger window fits it.
function scrollsAtSmallest(fits) {
  document.body.classList.toggle("scrolls", !fits);
}
// A change of the rows shown blanks the cells, and the editor draws them all again; the first
// fit, before the editor has drawn anything, sets the rows it draws.
function showRows(lines) {
  if (lines !== rowsShown) {
    const drawnBefore = rowsShown !== null;
    rowsShown = lines;
    blank();
    if (drawnBefore) push(resized);
  }
}
// The left edge of a column (from 0; the count of columns is the right edge of the last) from
// the left of its row, as laid out. The right half of a wide character is not laid out: a row
// without one there is measured.
function columnEdge(column) {
  const at = Math.min(column, columns - 1);
  for (let line = 1; line <= rows; ++line) {
    if (cells[line - 1][at].kind === "h") continue;
    const box = cellBox(line, at + 1);
    const rowLeft = rowElements[line - 1].getBoundingClientRect().left;
    return (column === columns ? box.right : box.left) - rowLeft;
  }
  return column === 0 ? 0 : columnEdge(column - 1);
}

// The columns each row uses: a character to see (not a blank, not black on the black), the
// right half of a wide one included; a row of blanks uses none. The screen's span adds the
// text cursor's column; a blank screen has none, and shows all columns.
const lineSpans = [];  // one a row, from screenSize
let cursorColumn = null;
function lineSpan(line) {
  let span = null;
  cells[line - 1].forEach((cell, index) => {
    if (cell.text.trim() === "" || cell.colour === 0) return;
    const right = cell.kind === "w" ? index + 1 : index;
    span = { left: span ? span.left : index, right };
  });
  return span;
}
function spanInUse() {
  let span = cursorColumn === null ? null : { left: cursorColumn, right: cursorColumn };
  for (let line = 1; line <= rowsShown; ++line) {
    const used = lineSpans[line - 1];
    if (!used) continue;
    span = span ? { left: Math.min(span.left, used.left), right: Math.max(span.right, used.right) } : used;
  }
  return span;
}
function sameSpan(a, b) {
  return a === b || (a !== null && b !== null && a.left === b.left && a.right === b.right);
}
