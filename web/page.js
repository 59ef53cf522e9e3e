// The page around the compiled editor: its screen as rows of text cells, its keys (the keyboard,
// the on-screen keys, a device's own keyboard for answers), the files the player gives it, and
// saving them in place (the File System Access API) or as a download. The editor calls the
// functions of questmoorPage from C++ (src/platform/web/*_web.cpp).
"use strict";

const questmoorPage = (() => {
  const columns = 80;
  const rows = 25;
  const leastRows = 24;
  const screen = document.getElementById("screen");
  const answer = document.getElementById("answer");
  const note = document.getElementById("note");
  const given = document.getElementById("given");
  const againRow = document.getElementById("again-row");

  // ---- The screen: 25 lines of 80 spans, one a cell; only the cells of changed runs are touched.
  const cells = [];
  for (let line = 0; line < rows; ++line) {
    const row = document.createElement("span");
    const rowCells = [];
    for (let column = 0; column < columns; ++column) {
      const cell = document.createElement("span");
      cell.textContent = " ";
      cell.className = "c7";
      row.append(cell);
      rowCells.push(cell);
    }
    screen.append(row);
    cells.push(rowCells);
  }
  let cursorCell = null;
  let rowsShown = rows;

  // A run of cells from the editor: for each cell its character and two marks (code points, 0
  // for none; a character of 0 is the right half of the wide character before it) and its colour.
  function drawRun(line, firstColumn, characters, colours) {
    const rowCells = cells[line - 1];
    changedLines.add(line);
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
  let lastFrameAt = null;
  let lastKeyAt = null;
  let frameWaiters = [];
  function drawn(line, column, visible) {
    if (cursorCell) cursorCell.classList.remove("cursor");
    cursorCell = visible ? cells[line - 1][column - 1] : null;
    if (cursorCell) cursorCell.classList.add("cursor");
    for (const changed of changedLines) lineSpans[changed - 1] = lineSpan(changed);
    cursorColumn = visible ? column - 1 : null;
    if (upright.matches && !sameSpan(spanInUse(), fittedSpan)) fit();
    sayChanges(line);
    lastFrameAt = performance.now();
    if (firstFrameAt === null) firstFrameAt = lastFrameAt;
    const waiters = frameWaiters;
    frameWaiters = [];
    for (const resolve of waiters) resolve(performance.now());
  }

  // The screen's font size: 80 columns and 25 rows fit whole in the space the page leaves it; a
  // window where 25 rows would take a font smaller than readable shows 24, as a terminal of 24
  // rows does. The size is first worked out from the font's measure, then taken down while the
  // screen as laid out is wider or taller than its space: an engine may round each cell to whole
  // pixels (WebKit does), which makes 80 cells wider than 80 times the measure.
  //
  // A phone held upright (a coarse pointer, a window taller than wide) would show 80 columns in
  // text too small to read: there the font is sized to the columns the screen uses, from the
  // leftmost to the rightmost holding something to see, and the screen is shifted so that the
  // first of them is at the window's left edge. The fit changes only when those columns do (a
  // new screen), never on a key that leaves them as they are.
  const smallestReadable = 8;
  const sizeStep = 0.25;
  const upright = matchMedia("(pointer: coarse) and (orientation: portrait)");
  let fittedSpan = null;  // the columns fitted to, { left, right } from 0, or null for all 80
  function fit() {
    fittedSpan = upright.matches ? spanInUse() : null;
    if (fittedSpan) fitSpan(fittedSpan);
    else fitColumns();
  }
  function fitColumns() {
    screen.classList.remove("span");
    screen.style.width = "";
    const { width, height, lines, fontSize } = firstSize(columns);
    let size = fontSize;
    for (;;) {
      const laidOut = screen.getBoundingClientRect();
      const fits = Math.max(laidOut.width, screen.scrollWidth) <= width && laidOut.height <= height;
      if (fits || size <= sizeStep) break;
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
      const fits = columnEdge(right + 1) - columnEdge(left) <= width && screen.getBoundingClientRect().height <= height;
      if (fits || size <= sizeStep) break;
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
  // The font size from the font's measure: the given number of columns across the space, 25 (or
  // 24) rows down it.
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
    if (lines !== rowsShown) screen.children[rows - 1].classList.toggle("hidden", lines < rows);
    const fontSize = Math.max(sizeStep, Math.floor(size(lines) / sizeStep) * sizeStep);
    screen.style.fontSize = fontSize + "px";
    return { width, height, lines, fontSize };
  }
  function showRows(lines) {
    if (lines !== rowsShown) {
      rowsShown = lines;
      blank();
      push(resized);
    }
  }
  // The left edge of a column (from 0; 80 is the right edge of the last) from the left of its
  // row, as laid out. The right half of a wide character is not laid out: a row without one
  // there is measured.
  function columnEdge(column) {
    const at = Math.min(column, columns - 1);
    for (const rowCells of cells) {
      const cell = rowCells[at];
      if (cell.classList.contains("h")) continue;
      const box = cell.getBoundingClientRect();
      const rowLeft = cell.parentElement.getBoundingClientRect().left;
      return (column === columns ? box.right : box.left) - rowLeft;
    }
    return column === 0 ? 0 : columnEdge(column - 1);
  }

  // The columns each row uses: a character to see (not a blank, not black on the black), the
  // right half of a wide one included; a row of blanks uses none. The screen's span adds the
  // text cursor's column; a blank screen has none, and shows all 80 columns.
  const lineSpans = new Array(rows).fill(null);
  let cursorColumn = null;
  function lineSpan(line) {
    let span = null;
    cells[line - 1].forEach((cell, index) => {
      if (cell.textContent.trim() === "" || cell.classList.contains("c0")) return;
      const right = cell.classList.contains("w") ? index + 1 : index;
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

  function bell() {
    flash();
    tone();
  }

  // ---- Keys: an event is the browser's name of a key (KeyboardEvent.key) or one typed
  // character, as text; the editor decodes it (src/platform/web/page_terminal_web.cpp holds the
  // one table of the keys it takes, and hands their names over as it starts: takeKey). "resized"
  // is no key: the screen changed its number of rows.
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
  answer.addEventListener("input", typedInput);
  answer.addEventListener("beforeinput", deletedBack);
  answer.addEventListener("compositionstart", () => { composed = ""; });
  answer.addEventListener("compositionupdate", (event) => composing(event.data ?? ""));
  answer.addEventListener("compositionend", compositionEnded);
  document.addEventListener("paste", pasted);
  for (const button of document.querySelectorAll("#keys button")) {
    // A tap must not take the focus from the answer field, or the device's keyboard would close.
    button.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => {
      if (!running) return;
      push(button.dataset.key);
    });
  }

  // The editor asks for a typed answer (a name, a number, a file name): a device without a
  // keyboard brings up its own for the answer field.
  function askForText(asking) {
    answerAsked = asking;
    promptShown = !asking;
    if (asking && matchMedia("(pointer: coarse)").matches) answer.focus();
    if (!asking && document.activeElement === answer) screen.focus();
  }

  function log(line) {
    showNote(line);
    console.warn(line);
  }
  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
  }

  // ---- Files: those the player gave the page, by name. An entry has a handle where the browser
  // gave one (a picked file, a dropped one in Chromium, a chosen folder's files), else its bytes.
  const files = new Map();
  let folder = null;
  let nextNumber = 1;

  // A file is held by what it is, not by its name: a file given under a name another file was
  // given under already is listed under a name of its own (party-2.sav), so that the file loaded
  // under the first name stays the one its saves go to.
  function freeName(name) {
    if (!files.has(name)) return name;
    const dot = name.lastIndexOf(".");
    const cut = dot > name.lastIndexOf("/") + 1 ? dot : name.length;
    for (let number = 2; ; ++number) {
      const other = name.slice(0, cut) + "-" + number + name.slice(cut);
      if (!files.has(other)) return other;
    }
  }
  function giveFile(file, asked = file.name) {
    const name = freeName(asked);
    if (name !== asked) {
      showNote("A file named " + asked + " was given to the page already: this one is listed as " + name +
               ". " + asked + " is still the first one, and its saves go there.");
    }
    const entry = { number: nextNumber++, name, handle: null, bytes: null, generation: 1,
                    knownStamp: null };
    if (typeof file.getFile === "function") {
      entry.handle = file;
    } else {
      entry.bytes = file.arrayBuffer().then((buffer) => new Uint8Array(buffer));
    }
    files.set(name, entry);
    showGiven();
  }
  function showGiven() {
    const names = [...files.values()].map((entry) => entry.name + (entry.handle ? "" : " (saved as a download)"));
    given.textContent = names.length > 0 ? "Files: " + names.join(", ") : given.textContent;
  }
  function folderName() {
    return folder ?? "Files given to this page";
  }
  function fileNames() {
    // A chosen folder's files; those of its subfolders are named by their paths when opened.
    return [...files.keys()].filter((name) => !name.includes("/"));
  }
  function hasFile(name) {
    return files.has(name);
  }
  // Whether opening the name would find a file: it was given, and where it has a handle, the
  // file behind it is still there (another program may have deleted it since).
  async function fileThere(name) {
    const entry = await fileNamed(name);
    if (!entry) return false;
    if (entry === aFolder) return true;
    if (!entry.handle) return true;
    try {
      await entry.handle.getFile();
      return true;
    } catch (error) {
      return error?.name !== "NotFoundError";
    }
  }
  // What the browser can truthfully say: its own estimate of the storage this page may still
  // use (which Chromium takes from the free space of its disk); the free space of the disk that
  // holds a save is not for a page to see. 0 where the browser gives no estimate.
  async function freeBytes() {
    try {
      const estimate = await navigator.storage.estimate();
      return Math.max(0, (estimate.quota ?? 0) - (estimate.usage ?? 0));
    } catch {
      return 0;
    }
  }

  // A refusal of the browser as the code of the program's message (save_state_file_web.cpp).
  function failureOf(error) {
    switch (error?.name) {
      case "NotFoundError": return 1;
      case "NotAllowedError": case "SecurityError": return 2;
      case "QuotaExceededError": return 3;
      case "NoModificationAllowedError": case "InvalidStateError": return 5;
      default: return 4;
    }
  }

  // ---- Open files: a copy of a file's bytes as read when the editor opened it, the spans the
  // editor wrote into that copy, and the file's generation then. A file's generation counts up
  // when its time of change (lastModified) is not the one the page last saw or wrote itself:
  // another program wrote it. With the entry's number it is the file's identity.
  const open = new Map();
  let nextOpen = 1;

  async function snapshot(entry) {
    if (!entry.handle) return { bytes: (await entry.bytes).slice(), generation: entry.generation };
    const file = await entry.handle.getFile();
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (entry.knownStamp !== null && file.lastModified !== entry.knownStamp) entry.generation += 1;
    entry.knownStamp = file.lastModified;
    return { bytes, generation: entry.generation };
  }
  // Opens a file given to the page; a name that was not given is never made. A handle whose
  // file was deleted since gets an empty file made again behind it when create says so (the
  // editor's "save over it" of a file deleted meanwhile).
  async function openFile(name, create) {
    const entry = await fileNamed(name);
    if (entry === aFolder) return -5;
    if (!entry) return -1;
    try {
      if (create && entry.handle && !(await fileThere(entry.name))) {
        const writer = await entry.handle.createWritable({ keepExistingData: false });
        await writer.close();
      }
      const { bytes, generation } = await snapshot(entry);
      const number = nextOpen++;
      open.set(number, { entry, bytes, generation, spans: [], written: false });
      return number;
    } catch (error) {
      return -failureOf(error);
    }
  }
  function openInfo(number) {
    const file = open.get(number);
    return { number: file.entry.number, generation: file.generation, size: file.bytes.length };
  }
  function readAt(number, offset, into) {
    const bytes = open.get(number).bytes;
    const part = bytes.subarray(Math.min(offset, bytes.length), Math.min(offset + into.length, bytes.length));
    into.set(part);
    return part.length;
  }
  function writeAt(number, offset, data) {
    const file = open.get(number);
    if (offset + data.length > file.bytes.length) {
      const longer = new Uint8Array(offset + data.length);
      longer.set(file.bytes);
      file.bytes = longer;
    }
    file.bytes.set(data, offset);
    file.spans.push([offset, data.length]);
    return data.length;
  }
  async function truncate(number, size) {
    const file = open.get(number);
    file.bytes = file.bytes.slice(0, size);
    if (!file.written || !file.entry.handle) return 0;
    try {
      const writer = await file.entry.handle.createWritable({ keepExistingData: true });
      await writer.truncate(size);
      await writer.close();
      return 0;
    } catch (error) {
      return -failureOf(error);
    }
  }

  // The bytes written reach the file: in place through its handle (only the spans written; the
  // browser puts them into the file when the writer closes), else as a download of the whole file.
  async function sync(number) {
    const file = open.get(number);
    const entry = file.entry;
    try {
      if (entry.handle) {
        const writer = await entry.handle.createWritable({ keepExistingData: true });
        try {
          for (const [offset, length] of file.spans) {
            await writer.write({ type: "write", position: offset, data: file.bytes.slice(offset, offset + length) });
          }
        } catch (error) {
          await writer.abort();
          throw error;
        }
        await writer.close();
        // The file's new time of change is this editor's own write, not another program's.
        entry.knownStamp = (await entry.handle.getFile()).lastModified;
        written(entry);
      } else {
        entry.bytes = Promise.resolve(file.bytes.slice());
        entry.download = offer(entry.name, file.bytes);
      }
      file.spans = [];
      file.written = true;
      return 0;
    } catch (error) {
      return -failureOf(error);
    }
  }

  // The file to read a save back from: read again through its handle, or the download's bytes
  // read back from what the browser was handed.
  async function reopen(number) {
    const entry = open.get(number).entry;
    try {
      let bytes;
      let generation = entry.generation;
      if (entry.handle) {
        ({ bytes, generation } = await snapshot(entry));
      } else {
        bytes = new Uint8Array(await entry.download.arrayBuffer());
      }
      const again = nextOpen++;
      open.set(again, { entry, bytes, generation, spans: [], written: false });
      return again;
    } catch (error) {
      return -failureOf(error);
    }
  }
  function closeFile(number) {
    open.delete(number);
  }

  // ---- Downloads: where the browser cannot write the file, the whole edited file is offered as
  // a download. A page cannot know whether the browser kept it (a refused or cancelled download
  // says nothing to it), so the editor says it was offered, never that it was saved.
  //
  // The name is one every browser keeps as it is: browsers rewrite the characters below (and the
  // bidirectional and invisible ones), drop leading dots, and cut long names, each its own way;
  // here each such character becomes "_", and the name is cut to downloadNameBytes of UTF-8
  // with its extension kept. A name without an extension stays without one.
  const downloadNameBytes = 120;
  const rewritten = /[\u0000-\u001f\u007f"*/:<>?\\|~\u200b-\u200f\u202a-\u202e\u2066-\u2069]/gu;
  function downloadName(name) {
    let safe = name.replace(rewritten, "_").replace(/^[. ]+/, (lead) => "_".repeat(lead.length))
      .replace(/[. ]+$/, (tail) => "_".repeat(tail.length));
    if (safe === "") safe = "_";
    const bytes = (text) => new TextEncoder().encode(text).length;
    if (bytes(safe) > downloadNameBytes) {
      const dot = safe.lastIndexOf(".");
      const extension = dot > 0 && safe.length - dot <= 10 ? safe.slice(dot) : "";
      let stem = [...safe.slice(0, safe.length - extension.length)];
      while (stem.length > 0 && bytes(stem.join("") + extension) > downloadNameBytes) stem.pop();
      safe = stem.join("") + extension;
    }
    return safe;
  }
  // Safari on an iPhone or iPad drops, without a word, a download that does not start straight
  // from a tap, and a save starts its download after the program's awaits, long after the key
  // or tap that asked for it. There the file is offered on a button instead, whose tap starts
  // the download itself. iPadOS presents itself as a Mac, one with a touch screen.
  const agent = navigator.userAgent;
  const downloadsNeedATap = /iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1);
  const offerRow = document.getElementById("offer-row");
  const offerButton = document.getElementById("offer");
  // The last file offered: its name as downloaded and the address of its bytes, kept to the
  // page's end (after Exit the edits are in that download only, which may have been refused or
  // cancelled).
  let offered = null;
  function offer(name, bytes) {
    const blob = new Blob([bytes], { type: "application/octet-stream" });
    if (offered) URL.revokeObjectURL(offered.url);
    offered = { name: downloadName(name), url: URL.createObjectURL(blob) };
    offerButton.textContent = "Download " + offered.name;
    if (downloadsNeedATap) {
      offerRow.hidden = false;
      showNote("This browser cannot write the file you gave it, and it keeps a download only when a tap " +
               "starts it: tap Download " + offered.name + " to get the edited file, into your downloads " +
               "folder (or where the browser asks). After each save the button gives the newest file. The " +
               "page cannot see whether the browser kept it: check that it is there, then put it where " +
               "the emulator reads its saves, over the old one.");
    } else {
      startDownload();
      showNote("This browser cannot write the file you gave it, so each save offers the whole edited " +
               "file as a download named " + offered.name + ", into your downloads folder (or where the " +
               "browser asks). The page cannot see whether the browser kept it: check that it is there " +
               "(where a file of that name is already, the browser may add a number to the new one), " +
               "then put it where the emulator reads its saves, over the old one.");
    }
    return blob;
  }
  // Run inside the tap or the click that asks for it, with no await before it.
  function startDownload() {
    const link = document.createElement("a");
    link.href = offered.url;
    link.download = offered.name;
    document.body.append(link);
    link.click();
    link.remove();
  }
  offerButton.addEventListener("click", () => {
    startDownload();
    screen.focus();  // the keys are the editor's again (Enter must not press the button once more)
  });
  // The end of a run that offered a file: the edits may be in that download only.
  function offerAtTheEnd() {
    if (!offered) return;
    showNote("The page could not see whether the browser kept " + offered.name + ". If it is not in " +
             "your downloads folder, download it again here, then put it where the emulator reads its " +
             "saves, over the old one.");
    offerRow.hidden = false;
  }

  // ---- Leaving the page: while the player holds edits that no file has (not saved yet, or only
  // offered as a download, which the page cannot see kept), the browser asks before the page
  // goes. The handler is set only then: some browsers keep no page with one in their back and
  // forward cache.
  const unwritten = new Set();  // the files whose edits were not written in place
  function askBeforeLeaving(event) {
    event.preventDefault();
    event.returnValue = "";  // what older engines look for
  }
  function leavingAsks() {
    if (unwritten.size > 0) window.addEventListener("beforeunload", askBeforeLeaving);
    else window.removeEventListener("beforeunload", askBeforeLeaving);
  }
  // The editor has changed the party loaded from the name.
  function editsHeld(name) {
    unwritten.add(givenEntry(name) ?? name);
    leavingAsks();
  }
  // The file's edits were written into it in place.
  function written(entry) {
    unwritten.delete(entry);
    leavingAsks();
  }

  // The lines the editor shows in place of "Save complete!" for a file offered as a download
  // (three rows of at most 65 columns under the menu), or nothing for a file written in place.
  const noteColumns = 65;
  function deliveryNote(name) {
    const entry = givenEntry(name);
    if (!entry || entry.handle) return "";
    const told = downloadsNeedATap ? "Tap Download under the keys to get the edited file:"
                                   : "The edited file is offered as a download:";
    let shown = downloadName(entry.name);
    if ([...shown].length > noteColumns) shown = [...shown].slice(0, noteColumns - 1).join("") + "\u2026";
    return told + "\n" + shown + "\n" + "Check that the browser kept it before you leave.";
  }

  // A text for C++: UTF-8 in memory the program frees.
  function cText(text) {
    const length = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(length);
    stringToUTF8(text, pointer, length);
    return pointer;
  }

  // ---- Giving files: Open (a picker with handles where the browser has one), a drop, a folder.
  const picker = document.getElementById("picker");
  // After a file is given (or the dialog closed), the screen has the focus again: the Open
  // button keeps it after a click in Firefox and WebKit, and Enter at "Load what file?" would
  // press it and open the dialog once more instead of loading.
  picker.addEventListener("change", () => {
    for (const file of picker.files) giveFile(file);
    picker.value = "";
    screen.focus();
  });
  picker.addEventListener("cancel", () => screen.focus());
  document.getElementById("open").addEventListener("click", async () => {
    if (!window.showOpenFilePicker) {
      picker.click();
      return;
    }
    try {
      for (const handle of await window.showOpenFilePicker({ multiple: true })) giveFile(handle);
    } catch {
      // The player closed the picker.
    }
    screen.focus();
  });
  const folderButton = document.getElementById("folder");
  if (window.showDirectoryPicker) {
    folderButton.hidden = false;
    folderButton.addEventListener("click", async () => {
      try {
        await giveFolder(await window.showDirectoryPicker({ mode: "readwrite" }));
      } catch {
        // The player closed the picker.
      }
      screen.focus();
    });
  }
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    const items = [...event.dataTransfer.items].filter((item) => item.kind === "file");
    // Both asked for before the first await: the drop's data is gone after it.
    const handles = items.map((item) => item.getAsFileSystemHandle?.() ?? null);
    const plain = items.map((item) => item.getAsFile());
    for (let i = 0; i < items.length; ++i) {
      const handle = handles[i] ? await handles[i] : null;
      if (handle?.kind === "file") giveFile(handle);
      else if (plain[i]) giveFile(plain[i]);
    }
    screen.focus();
  });

  // ---- Names as a terminal finds them in its folder: a path in a chosen folder ("sub/x.sav",
  // "./x.sav"); "." and a subfolder are folders, which a terminal cannot open as a file either
  // (its access error); a name shown with stand-ins (a '?' for each character the screen never
  // shows as it is: controls, the direction marks and the bidirectional embeddings, overrides
  // and isolates) stands for the one file it is shown for.
  const aFolder = { folder: true };
  let chosenFolder = null;
  const subfolders = new Set();
  async function giveFolder(chosen) {
    folder = chosen.name;
    chosenFolder = chosen;
    subfolders.clear();
    for await (const handle of chosen.values()) {
      if (handle.kind === "file") giveFile(handle);
      else subfolders.add(handle.name);
    }
  }
  function folderNames() {
    return [...subfolders];
  }
  const standIns = /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2066-\u2069]/gu;
  function pathOf(name) {
    return name.split("/").filter((part) => part !== "" && part !== ".");
  }
  function givenEntry(name) {
    const path = pathOf(name).join("/");
    if (files.has(path)) return files.get(path);
    const shown = [...files.keys()].filter((given) => given.replace(standIns, "?") === path);
    return shown.length === 1 ? files.get(shown[0]) : null;
  }
  async function fileNamed(name) {
    const parts = pathOf(name);
    if (parts.length === 0 || (parts.length === 1 && subfolders.has(parts[0]))) return aFolder;
    const entry = givenEntry(name);
    if (entry || !chosenFolder || parts.length === 1 || parts.includes("..")) return entry;
    try {
      let inside = chosenFolder;
      for (const part of parts.slice(0, -1)) inside = await inside.getDirectoryHandle(part);
      giveFile(await inside.getFileHandle(parts.at(-1)), parts.join("/"));
      return files.get(parts.join("/"));
    } catch (error) {
      return error?.name === "TypeMismatchError" ? aFolder : null;
    }
  }

  // ---- Text from a device's keyboard, as people type it. A phone's keyboard composes: the
  // word in progress comes again whole at each letter and is committed at its end, so what has
  // been typed of it is kept and only the difference is typed (Backspaces where the word was
  // changed, then the rest), the field left alone until the commit. Its delete comes as a
  // beforeinput, also when the field is empty (no input event follows one then).
  let composed = "";
  let answerAsked = false;
  let promptShown = true;  // the frame that shows the prompt of an answer asked has been said
  function typeText(text) {
    if (!running) return;
    for (const character of text) push(character);
  }
  function composing(text) {
    const before = [...composed];
    const now = [...text];
    let same = 0;
    while (same < before.length && same < now.length && before[same] === now[same]) ++same;
    if (running) for (let i = same; i < before.length; ++i) push("Backspace");
    typeText(now.slice(same).join(""));
    composed = text;
  }
  function compositionEnded(event) {
    composing(event.data ?? "");
    composed = "";
    answer.value = "";
  }
  function typedInput(event) {
    // A composition's text is taken from its own events; clearing the field would end it.
    if (event.isComposing || event.inputType.includes("Composition")) return;
    if (event.inputType === "insertText" && event.data) typeText(event.data);
    answer.value = "";
  }
  function deletedBack(event) {
    if (event.isComposing || event.inputType !== "deleteContentBackward") return;
    event.preventDefault();
    if (running) push("Backspace");
  }
  // Paste (Ctrl-V, or the device's own paste) types its first line into the answer asked for.
  function pasted(event) {
    if (!running || !answerAsked) return;
    event.preventDefault();
    const text = event.clipboardData?.getData("text/plain") ?? "";
    typeText([...text.split(/\r\n|\r|\n/)[0]].filter((character) => character >= " " && character !== "\x7f").join(""));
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

  // ---- The bell, seen and heard: the screen flashes (an animation of the style, painted in the
  // frames it lasts) and a short tone sounds. A page may make a sound only after the player's
  // first key or tap, so the sound is made ready then, never before; it rests (suspended, no
  // work for the browser) but while a tone plays. The flash comes at most 2.5 times a second:
  // never the three flashes a second that can harm.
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

  // ---- What the screen says, for a screen reader: the rows a frame changed, as text, in a
  // polite live region. Not the cursor's moves: the ☼ counts as a blank; and once the prompt of
  // an answer is said, its row growing or shrinking is the typing, which the player knows.
  const said = document.getElementById("said");
  const changedLines = new Set();
  const heard = new Array(rows + 1).fill("");
  function sayChanges(cursorLine) {
    const news = [];
    for (const line of [...changedLines].sort((a, b) => a - b)) {
      const text = cells[line - 1].map((cell) => cell.textContent).join("").replaceAll("\u263c", " ").trim();
      const before = heard[line];
      heard[line] = text;
      if (text === before || text === "") continue;
      const typing = answerAsked && promptShown && line === cursorLine &&
                     (text.startsWith(before) || before.startsWith(text));
      if (!typing) news.push(text);
    }
    changedLines.clear();
    promptShown = true;
    if (news.length > 0) said.textContent = news.join("\n");
  }

  // ---- Browser zoom: the screen's size is the one that fits the window at 100 %, and the zoom
  // enlarges it as it does any page (the page scrolls where it must), instead of the fit undoing
  // the zoom. Zoom changes the pixel ratio and keeps the window's size in device pixels; a move
  // to a screen of another density changes the ratio and keeps the size in CSS pixels. Safari
  // and WebKit keep the pixel ratio at a zoom: there the window keeps its outer size and its
  // inner width and height both shrink (or grow) by the zoom, which a window resized, or a panel
  // docked at one side, never does to both. A phone's browser does, when it widens its layout
  // viewport to a page wider than the screen: the rule is for a fine pointer (a mouse) alone.
  let zoom = 1;
  let lastRatio = window.devicePixelRatio;
  let lastWidth = window.innerWidth;
  let lastHeight = window.innerHeight;
  let lastOuter = [window.outerWidth, window.outerHeight];
  function browserZoom() {
    const ratio = window.devicePixelRatio;
    const width = window.innerWidth;
    const height = window.innerHeight;
    const outer = [window.outerWidth, window.outerHeight];
    const near = (a, b) => Math.abs(a - b) <= 0.02 * b;
    if (ratio !== lastRatio && near(width * ratio, lastWidth * lastRatio)) {
      zoom *= ratio / lastRatio;
    } else if (ratio === lastRatio && width !== lastWidth && matchMedia("(pointer: fine)").matches && outer[0] > 0 &&
               outer[0] === lastOuter[0] && outer[1] === lastOuter[1] && near(lastHeight / height, lastWidth / width)) {
      zoom *= lastWidth / width;
    }
    if (Math.abs(zoom - 1) < 0.01) zoom = 1;
    lastRatio = ratio;
    lastWidth = width;
    lastHeight = height;
    lastOuter = outer;
    return zoom;
  }
  function spaceAtNoZoom(frame) {
    const zoomNow = browserZoom();
    document.body.classList.toggle("zoomed", zoomNow > 1);
    // The frame's box, not its client size: that is rounded to whole pixels, and the screen
    // (stretched to the frame's height) would never fit a height rounded down.
    if (zoomNow === 1) {
      const box = frame.getBoundingClientRect();
      return { width: box.width, height: box.height };
    }
    // What the file bar, the keys and the note take, in CSS pixels as at 100 %.
    const around = document.body.offsetHeight - frame.offsetHeight;
    return { width: frame.clientWidth * zoomNow, height: window.innerHeight * zoomNow - around };
  }
  function refitOnNewRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      fit();
      refitOnNewRatio();
    }, { once: true });
  }
  refitOnNewRatio();

  // ---- Touch: a finger on the screen does what the keys would. A tap on an entry of the main
  // menu presses its digit; a tap on a row of the list the ☼ stands in (the member list, the
  // sheet, a picker) sends the arrows that move the ☼ there, and a tap on the ☼'s own row is
  // Enter; a swipe up or down on a picker (the class list, the item list) is PgDn or PgUp. Only
  // touch events: a mouse click on the screen still selects text, as on any page.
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

  // ---- The run: the editor from its menu to its goodbye; then "Start again".
  let ended = false;
  function blank() {
    for (const rowCells of cells) {
      for (const cell of rowCells) {
        cell.textContent = " ";
        cell.className = "c7";
      }
    }
    lineSpans.fill(null);
  }
  async function start() {
    ended = false;
    againRow.hidden = true;
    blank();  // a run starts on a blank screen: it draws only what differs from blank
    queue.length = 0;
    running = true;
    screen.focus();
    const status = await Module.ccall("main", "number", ["number", "number"], [0, 0], { async: true });
    running = false;
    ended = true;
    offerAtTheEnd();
    againRow.hidden = false;
    return status;
  }
  document.getElementById("again").addEventListener("click", start);
  // The screen's space changes with the window and with what is around it (the note, the key
  // row wrapping, the list of files): each change fits it again.
  new ResizeObserver(fit).observe(document.getElementById("frame"));
  fit();

  return {
    drawRun, drawn, rowsShown: () => rowsShown, bell, takeKey, nextKey, pendingKey, discardKeys,
    askForText, log, folderName, fileNames, folderNames, giveFolder, hasFile, fileThere, freeBytes, openFile, openInfo, readAt,
    writeAt, truncate, sync, reopen, closeFile, deliveryNote, downloadName, editsHeld, cText, start, giveFile,
    // For the tests and the bench: when the first frame was drawn, when the last key came and
    // the last frame was drawn (milliseconds from the navigation), and the next frame.
    firstFrameAt: () => firstFrameAt,
    timings: () => ({ firstFrameAt, lastKeyAt, lastFrameAt }),
    nextFrame: () => new Promise((resolve) => frameWaiters.push(resolve)),
    running: () => running,
    // The editor waits for a key with none queued, or its run has ended.
    waitingForKey: () => (running && waiting !== null && queue.length === 0) || ended,
  };
})();

var Module = { onRuntimeInitialized: () => questmoorPage.start() };
