// What the screen says, for a screen reader: each message a frame brings, once, in a live region.

// The region is polite, and says one thing a frame: the rows the frame changed, as text. Not
// the typing of an answer: once its prompt is said, its row growing or shrinking is the
// player's own keys. A prompt is said with the field it edits (the row the ☼ is on, when the
// prompt is on another row) and only from where the prompt starts on its row, which it may share
// with another field. A move of the ☼ says the row it moved to; an answer asked again at once
// (a number over its limit), the bell and the end of the run are said in the page's own words.
// A screen reader says a live region's text when it changes: a message said again the same is
// told apart from the last by a mark no one hears (a no-break space at its end), so that a
// second save is said as the first was.
const said = document.getElementById("said");
const pointerMark = "\u263c";
const changedLines = new Set();
const heard = [];  // by line from 1: its text as last drawn
let pointerLine = null;  // the row the ☼ is on, as last drawn
let pickerOpen = false;  // a picker's ☼ beside the sheet's, as last drawn
let answerEnded = false;  // an answer was taken since the last frame
let askedAgain = false;  // and another asked before the frame: the answer was refused
let toSay = [];  // what the frame and the bell rung with it have to say
let lastSaid = "";
let markedLast = false;
let lastFrame = false;  // the program has drawn its last frame (finishing)

// A row as said, from a column on (from 1): a picker's entries beside the sheet are said without
// the fields they share their rows with.
function rowSaid(line, from = 1) {
  return cells[line - 1].slice(from - 1).map((cell) => cell.text).join("").replaceAll(pointerMark, " ").trim();
}
// The prompt of an answer: its row from the cursor back to a wide gap (three blanks) or the
// row's start, which is where the prompt begins on a row that shows another field before it.
function promptText(line, before) {
  const row = cells[line - 1].slice(0, before ?? columns).map((cell) => cell.text).join("");
  const gap = row.trimEnd().lastIndexOf("   ");
  return (gap < 0 ? row : row.slice(gap)).replaceAll(pointerMark, " ").trim();
}
// The ☼ in use: of the ☼s shown, the rightmost (a picker opens right of the sheet, whose ☼
// stays on the field being chosen for), with whether a picker is open (more than one shown).
function findPointer() {
  let found = null;
  let count = 0;
  cells.forEach((rowCells, index) => {
    rowCells.forEach((cell, column) => {
      if (cell.text !== pointerMark) return;
      ++count;
      if (!found || column + 1 > found.column) found = { line: index + 1, column: column + 1 };
    });
  });
  return found && { ...found, picker: count > 1 };
}

function sayChanges(cursorLine) {
  sayNow();  // each frame a message of its own
  const news = [];
  const asking = answerAsked && !promptShown;
  const found = findPointer();
  const moved = found !== null && found.line !== pointerLine;
  pointerLine = found?.line ?? null;
  const from = found?.picker ? found.column : 1;
  // A picker closed: the rows it shared with the sheet are the sheet's again, nothing new.
  const pickerClosed = pickerOpen && !found?.picker;
  pickerOpen = found?.picker ?? false;
  for (const line of [...changedLines].sort((a, b) => a - b)) {
    const text = rowSaid(line);
    const before = heard[line] ?? "";
    heard[line] = text;
    if (asking && line === cursorLine) continue;  // said below, as the prompt
    if (text === before || text === "") continue;
    // Typed over a row that shows more after the answer, too ("Redo from start" asks on a row of
    // the sheet).
    const typing = answerAsked && promptShown && line === cursorLine;
    // The row an answer was asked on, the prompt gone from it, or a picker's row, the entry gone
    // from it, holds nothing new.
    const promptGone = (answerEnded || pickerClosed) && before.startsWith(text);
    if (!typing && !promptGone && rowSaid(line, from) !== "") news.push({ line, text: rowSaid(line, from) });
  }
  changedLines.clear();
  if (asking) {
    // The field first, then the rest of what changed, then the prompt.
    const field = pointerLine !== null && pointerLine !== cursorLine ? rowSaid(pointerLine) : null;
    const rest = news.filter((item) => item.line !== pointerLine).map((item) => item.text);
    const prompt = promptText(cursorLine, cursorColumn);
    toSay.push(...(askedAgain ? ["Asked again."] : []), ...(field ? [field] : []), ...rest, prompt);
  } else if (news.length > 0) {
    toSay.push(...news.map((item) => item.text));
  } else if (moved) {
    toSay.push(rowSaid(pointerLine, found.column));
  }
  promptShown = true;
  answerEnded = false;
  askedAgain = false;
  sayWhenWaiting();
}
// The editor takes an answer or asks for one (askForText): asked again before a frame is drawn,
// the answer just given was refused.
function heardAsking(asking) {
  if (!asking) answerEnded = true;
  else if (answerEnded) askedAgain = true;
}
function sayBell() {
  toSay.push("Beep.");
  sayWhenWaiting();
}
// A new run says its screens anew, a list or a menu the last run said too.
function hearAnew() {
  heard.length = 0;
  lastFrame = false;
  pointerLine = null;
  pickerOpen = false;
  answerEnded = false;
  askedAgain = false;
}
// The run has ended: what its last screen said is no longer what the player can do. Its last
// frame (the goodbye) is said with the end, not before it.
function finishing() {
  lastFrame = true;
}
function sayTheEnd() {
  lastFrame = false;
  toSay.push("The editor has ended. Start again is below the screen.");
  sayNow();
}

// Said as the editor's code in hand returns to the browser (it waits for a key): a frame and the
// bell rung with it are one message.
let sayQueued = false;
function sayWhenWaiting() {
  if (sayQueued || lastFrame) return;
  sayQueued = true;
  queueMicrotask(sayNow);
}
function sayNow() {
  sayQueued = false;
  if (toSay.length === 0) return;
  const text = toSay.join("\n");
  toSay = [];
  markedLast = text === lastSaid ? !markedLast : false;
  lastSaid = text;
  said.textContent = markedLast ? text + "\u00a0" : text;
}
