// The screen: rows of text cells, one span a cell, as many as the editor says its screen holds.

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
const cells = [];
let cursorCell = null;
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
  // One row of blank cells made, the others its copies.
  const model = document.createElement("span");
  for (let column = 0; column < columns; ++column) {
    const cell = document.createElement("span");
    cell.textContent = " ";
    cell.className = "c7";
    model.append(cell);
  }
  for (let line = 0; line < rows; ++line) {
    const row = line === 0 ? model : model.cloneNode(true);
    cells.push([...row.children]);
    lineSpans.push(null);
  }
  screen.append(...cells.map((rowCells) => rowCells[0].parentElement));
  screen.children[rows - 1].classList.toggle("hidden", rowsShown < rows);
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
    const rightHalfNext = i + 1 < colours.length ? characters[3 * (i + 1)] === 0
                                                 : rowCells[column]?.classList.contains("h");
    let kind = "";
    if (character === 0) kind = " h";
    else if (rightHalfNext) kind = " w";
    else if (character > 0x7e) kind = " n";
    const cell = rowCells[column - 1];
    cell.textContent = text;
    cell.className = "c" + colours[i] + kind;
  }
}

// The editor has drawn a frame: the text cursor where it is typed, when an answer is asked.
let firstFrameAt = null;
let firstPaintedAt = null;  // the first frame as the browser has laid it out and painted it
let lastFrameAt = null;
let lastKeyAt = null;
let frameWaiters = [];
function drawn(line, column, visible) {
  if (cursorCell) cursorCell.classList.remove("cursor");
  cursorCell = visible ? cells[line - 1][column - 1] : null;
  if (cursorCell) cursorCell.classList.add("cursor");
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
  for (const rowCells of cells) {
    for (const cell of rowCells) {
      cell.textContent = " ";
      cell.className = "c7";
    }
  }
}
