// The run: the editor from its menu to its goodbye, then "Start again"; and the calls it makes.

// What the editor has to say to the player outside its screen, under it.
function log(line) {
  showNote(line);
  console.warn(line);
}
function showNote(text) {
  note.textContent = text;
  note.hidden = false;
}

// A text for C++: UTF-8 in memory the program frees.
function cText(text) {
  const length = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(length);
  stringToUTF8(text, pointer, length);
  return pointer;
}

// The program's arguments as C's argv, [argc, argv], in memory freed when its run ends.
function cArguments(words) {
  if (words.length === 0) return [0, 0];
  const argv = _malloc(4 * (words.length + 1));
  words.forEach((word, i) => {
    // Made before HEAP32 is looked up: an allocation that grows the memory replaces the view.
    const pointer = cText(word);
    HEAP32[(argv >> 2) + i] = pointer;
  });
  HEAP32[(argv >> 2) + words.length] = 0;
  return [words.length, argv];
}
function freeArguments([argc, argv]) {
  if (argv === 0) return;
  for (let i = 0; i < argc; ++i) _free(HEAP32[(argv >> 2) + i]);
  _free(argv);
}

let ended = false;
async function start() {
  const words = await runArguments();
  if (ended) forgetTheLastRun();
  ended = false;
  againRow.hidden = true;
  hearAnew();
  blank();  // a run starts on a blank screen: it draws only what differs from blank
  queue.length = 0;
  running = true;
  screen.focus();
  const argumentsGiven = cArguments(words);
  const status = await Module.ccall("main", "number", ["number", "number"], argumentsGiven, { async: true });
  freeArguments(argumentsGiven);
  running = false;
  ended = true;
  offerAtTheEnd();
  sayTheEnd();
  againRow.hidden = false;
  return status;
}
document.getElementById("again").addEventListener("click", start);
// The screen's space changes with the window and with what is around it (the note, the key
// row wrapping, the list of files): each change fits it again.
new ResizeObserver(fit).observe(document.getElementById("frame"));
// While the page scrolls at the smallest text the frame is as tall as the screen, and a window
// made taller leaves it as it is: the window's own resize fits it again.
window.addEventListener("resize", () => {
  if (document.body.classList.contains("scrolls")) fit();
});
fit();

// The calls of questmoorPage: what the closure around the modules (page.html) returns.
return {
  screenSize, drawRun, drawn, rowsShown: () => rowsShown, bell, takeKey, nextKey, pendingKey, discardKeys,
  askForText, finishing, log, folderName, fileNames, folderNames, giveFolder, hasFile, fileThere, freeBytes, openFile, openInfo, readAt,
  writeAt, truncate, sync, reopen, closeFile, deliveryNote, downloadName, editsHeld, cText, start, giveFile,
  programBytes,
  // For the tests and the bench: when the first frame was drawn, when the last key came and
  // the last frame was drawn (milliseconds from the navigation), and the next frame; and when
  // the browser had painted the first.
  firstFrameAt: () => firstFrameAt,
  timings: () => ({ firstFrameAt, firstPaintedAt, lastKeyAt, lastFrameAt }),
  nextFrame: () => new Promise((resolve) => frameWaiters.push(resolve)),
  running: () => running,
  // The editor waits for a key with none queued, or its run has ended.
  waitingForKey: () => (running && waiting !== null && queue.length === 0) || ended,
};
