// The screen: rows of text cells, one node a cell, as many as the editor says its screen holds.

const screen = document.getElementById("screen");
const answer = document.getElementById("answer");
const note = document.getElementById("note");
const given = document.getElementById("given");
const againRow = document.getElementById("again-row");

// The screen's size is the program's (screenSize, as the editor starts): its columns, its rows,
// and the least rows it shows where a window is too short for all of them. Until then the page
// has no cells, and nothing to fit.
let columns = 0;
let rows = 0;
let leastRows = 0;
// The cells as the editor drew them, by row: each its text (a character and its marks, "" for
// the right half of a wide character), its colour, its kind ("h" that right half, "w" a wide
// character, "n" one outside ASCII, "" any other) and whether a first tap marked it.
const cells = [];
// A row is one element, each of its cells one node of it: a text node where the cell shows its
// character in the screen's own colour (the most of any screen: its blanks and its text), an
// element where it has a colour of its own, keeps the grid by its own box (a wide character, one
// outside ASCII), is the right half of a wide one, is marked or holds the text cursor. A text node
// has no style of its own to work out, and the row's text in one colour is laid out together:
// the first frame lays out and paints far less than with an element a cell.
const plainColour = 7;  // the screen's own colour (#screen in page.css)
const rowElements = [];
const nodes = [];  // by row: the node of each cell
let cursorAt = null;  // { line, column } from 1 where the text cursor is shown, or null
let rowsShown = null;  // how many rows the fit shows, null before the first fit
function screenSize(columnCount, rowCount, leastRowCount) {
  if (cells.length > 0) return;  // the page started the editor again: the same screen
  columns = columnCount;
  rows = rowCount;
  leastRows = leastRowCount;
  // The rows to show and the font size are worked out while the screen is empty, where a
  // measure lays out almost nothing; the first frame drawn is then laid out once, and fitted
  // again as laid out (drawn).
  firstFit();
  for (let line = 1; line <= rows; ++line) {
    cells.push(Array.from({ length: columns }, blankCell));
    const row = document.createElement("span");
    nodes.push(cells[line - 1].map((cell) => document.createTextNode(cell.text)));
    row.append(...nodes[line - 1]);
    rowElements.push(row);
    lineSpans.push(null);
  }
  screen.append(...rowElements);
  rowElements[rows - 1].classList.toggle("hidden", rowsShown < rows);
}
function blankCell() {
  return { text: " ", colour: plainColour, kind: "", marked: false };
}

// A run of cells from the editor: for each cell its character and two marks (code points, 0
// for none; a character of 0 is the right half of the wide character before it) and its colour.
function drawRun(line, firstColumn, characters, colours) {
  const rowCells = cells[line - 1];
  changedLines.add(line);
  blanked = false;
  for (let i = 0; i < colours.length; ++i) {
    const column = firstColumn + i;  // from 1
    const character = characters[3 * i];
    let text = character === 0 ? "" : String.fromCodePoint(character);
    for (const mark of [characters[3 * i + 1], characters[3 * i + 2]]) {
      if (mark !== 0) text += String.fromCodePoint(mark);
    }
    // A wide character when the cell after it is its right half (in this run, or as shown).
    const rightHalfNext = i + 1 < colours.length ? characters[3 * (i + 1)] === 0 : rowCells[column]?.kind === "h";
    let kind = "";
    if (character === 0) kind = "h";
    else if (rightHalfNext) kind = "w";
    else if (character > 0x7e) kind = "n";
    rowCells[column - 1] = { text, colour: colours[i], kind, marked: false };
    showCell(line, column);
  }
}

// A cell's node as its cell is now: a text node, or an element with its colour and kind as
// classes (c0 to c15; h, w or n), marked, and the cursor.
function showCell(line, column) {
  const cell = cells[line - 1][column - 1];
  const cursor = cursorAt !== null && cursorAt.line === line && cursorAt.column === column;
  let className = "c" + cell.colour;
  if (cell.kind !== "") className += " " + cell.kind;
  if (cell.marked) className += " marked";
  if (cursor) className += " cursor";
  const shown = nodes[line - 1][column - 1];
  const plain = className === "c" + plainColour;
  let node = shown;
  if (plain !== (shown.nodeType === Node.TEXT_NODE)) node = plain ? document.createTextNode("") : document.createElement("span");
  if (node.textContent !== cell.text) node.textContent = cell.text;
  if (!plain) node.className = className;
  if (node !== shown) {
    shown.replaceWith(node);
    nodes[line - 1][column - 1] = node;
  }
}
// A cell's box as laid out (line and column from 1): its element's, or its text's.
function cellBox(line, column) {
  const node = nodes[line - 1][column - 1];
  if (node.nodeType === Node.ELEMENT_NODE) return node.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(node);
  return range.getBoundingClientRect();
}
// The cells a first tap chose, underlined, and those marks taken away again.
function markCells(line, from, to) {
  for (let column = from; column <= to; ++column) {
    cells[line - 1][column - 1].marked = true;
    showCell(line, column);
  }
}
function unmarkCells() {
  cells.forEach((rowCells, index) => {
    rowCells.forEach((cell, column) => {
      if (!cell.marked) return;
      cell.marked = false;
      showCell(index + 1, column + 1);
    });
  });
}

// The editor has drawn a frame: the text cursor where it is typed, when an answer is asked.
let firstFrameAt = null;
let firstPaintedAt = null;  // the first frame as the browser has laid it out and painted it
let lastFrameAt = null;
let lastKeyAt = null;
let frameWaiters = [];
function drawn(line, column, visible) {
  const cursorBefore = cursorAt;
  cursorAt = visible ? { line, column } : null;
  if (cursorBefore) showCell(cursorBefore.line, cursorBefore.column);
  if (cursorAt) showCell(line, column);
  for (const changed of changedLines) lineSpans[changed - 1] = lineSpan(changed);
  cursorColumn = visible ? column - 1 : null;
  if (firstFrameAt === null || (upright.matches && !sameSpan(spanInUse(), fittedSpan))) fit();
  sayChanges(line);
  lastFrameAt = performance.now();
  if (firstFrameAt === null) {
    firstFrameAt = lastFrameAt;
    // An animation frame runs before the browser lays out and paints; a message sent from it
    // comes once that is done.
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { firstPaintedAt = performance.now(); };
      channel.port2.postMessage(null);
    });
  }
  const waiters = frameWaiters;
  frameWaiters = [];
  for (const resolve of waiters) resolve(performance.now());
}

let blanked = true;  // every cell as made: a blank
function blank() {
  lineSpans.fill(null);
  if (blanked) return;
  blanked = true;
  // The text cursor too is drawn again with the frame that follows.
  cursorAt = null;
  cells.forEach((rowCells, index) => {
    for (let column = 1; column <= columns; ++column) {
      rowCells[column - 1] = blankCell();
      showCell(index + 1, column);
    }
  });
}
