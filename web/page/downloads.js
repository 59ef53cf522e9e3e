// Downloads: the edited file offered as a download where the browser cannot write the file.

// Where the browser cannot write the file, the whole edited file is offered as a download. A
// page cannot know whether the browser kept it (a refused or cancelled download says nothing to
// it), so the editor says it was offered, never that it was saved.
//
// The name is one every browser keeps as it is: browsers rewrite the characters below, drop the
// invisible ones (format characters: U+00AD, U+FEFF, the bidirectional marks), turn other spaces
// into a space and a run of spaces into one, drop leading and trailing dots and spaces, refuse
// the names Windows keeps for its devices (CON, NUL, COM1) and cut long names, each its own
// way; here each such character becomes "_", the name is cut to downloadNameBytes of UTF-8 with
// its extension kept, and what would end up leading or trailing after the cut becomes "_" too.
// A name without an extension stays without one; one of nothing but "_" and "-" gets a word.
// The screen and the note say when the name is not the file's own (deliveryNote, offer).
const downloadNameBytes = 120;
const rewritten = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000"*/:<>?\\|~%]/gu;
const devices = /^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\.|$)/i;
function downloadName(name) {
  let safe = name.replace(rewritten, "_").replace(/ (?= )/g, "_");
  const bytes = (text) => new TextEncoder().encode(text).length;
  if (bytes(safe) > downloadNameBytes) {
    const dot = safe.lastIndexOf(".");
    const extension = dot > 0 && safe.length - dot <= 10 ? safe.slice(dot) : "";
    const stem = [...safe.slice(0, safe.length - extension.length)];
    while (stem.length > 0 && bytes(stem.join("") + extension) > downloadNameBytes) stem.pop();
    safe = stem.join("") + extension;
  }
  safe = safe.replace(/^[. ]+/, (lead) => "_".repeat(lead.length))
    .replace(/[. ]+$/, (tail) => "_".repeat(tail.length));
  if (devices.test(safe)) safe = "_" + safe;
  // Chromium names a download of nothing but "_" and "-" "download" (a name of only dots
  // becomes one here).
  return /^[-_]*$/.test(safe) ? "save" + safe : safe;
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
function offer(name, bytes, why = "This browser cannot write the file you gave it") {
  const blob = new Blob([bytes], { type: "application/octet-stream" });
  if (offered) URL.revokeObjectURL(offered.url);
  offered = { given: name, name: downloadName(name), url: URL.createObjectURL(blob) };
  // The file's own name as the screen shows it: a mark that reorders text would reorder the note.
  const renamed = offered.name === name ? "" : " Browsers do not keep the name " + name.replace(standIns, "?") +
    " as it is, so the download is named " + offered.name + ": give it its own name again when you put it back.";
  offerButton.textContent = "Download " + offered.name;
  if (downloadsNeedATap) {
    offerRow.hidden = false;
    showNote(why + ", and it keeps a download only when a tap " +
             "starts it: tap Download " + offered.name + " to get the edited file, into your downloads " +
             "folder (or where the browser asks). After each save the button gives the newest file. The " +
             "page cannot see whether the browser kept it: check that it is there, then put it where " +
             "the emulator reads its saves, over the old one." + renamed);
  } else {
    startDownload();
    showNote(why + ", so each save offers the whole edited " +
             "file as a download named " + offered.name + ", into your downloads folder (or where the " +
             "browser asks). The page cannot see whether the browser kept it: check that it is there " +
             "(where a file of that name is already, the browser may add a number to the new one), " +
             "then put it where the emulator reads its saves, over the old one." + renamed);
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
// The end of a run that offered a file: the edits may be in that download only. The note says
// what Start again does to it before the player presses it.
function offerAtTheEnd() {
  if (!offered) return;
  // A file whose write was refused is as it was: a new run reads it, not the download.
  const fileAsItWas = refusedEntry?.refused && refusedEntry.name === offered.given;
  const again = fileAsItWas
    ? "Start again takes these buttons away, and " + offered.given + " itself is as it was: a new run " +
      "that loads it starts without these edits, so allow saving into it, or download them, first."
    : "Start again takes this button away; the page keeps the edited file, so a new run that loads " +
      offered.given + " starts from these edits, and its save offers them again.";
  showNote("The page could not see whether the browser kept " + offered.name + ". If it is not in " +
           "your downloads folder, download it again here, then put it where the emulator reads its " +
           "saves, over the old one. " + again);
  offerRow.hidden = false;
}
// A new run starts clean: no button or note of the last one, whose download the end note told of.
function forgetTheLastRun() {
  if (offered) URL.revokeObjectURL(offered.url);
  offered = null;
  offerRow.hidden = true;
  allowRow.hidden = true;
  note.hidden = true;
  note.textContent = "";
}

// A write into a file refused by the browser (its permission to write withdrawn, or never
// given): the save offers the edited file as a download, as where the browser cannot write at
// all, so that the edits are in a file; and a button asks for the permission again, which only
// a tap or a click may ask for. The spans stay the open file's, so that the next write in place
// writes them too; those written into the download wait on the entry for the permission.
const allowRow = document.getElementById("allow-row");
const allowButton = document.getElementById("allow");
let refusedEntry = null;
function refused(error) {
  return error?.name === "NotAllowedError" || error?.name === "SecurityError";
}
function fallBack(entry, file) {
  entry.refused = { bytes: file.bytes.slice(), spans: file.spans.slice() };
  entry.download = offer(entry.name, file.bytes, "The browser refused to write into " + entry.name);
  refusedEntry = entry;
  allowButton.textContent = "Allow saving into " + entry.name;
  allowRow.hidden = false;
  return 0;
}
allowButton.addEventListener("click", async () => {
  const entry = refusedEntry;
  screen.focus();  // the keys are the editor's again
  if (!entry?.refused) return;
  let state = "denied";
  try {
    state = await entry.handle.requestPermission({ mode: "readwrite" });
  } catch {
    state = "denied";
  }
  const { bytes, spans } = entry.refused;
  try {
    if (state !== "granted") throw new DOMException("refused", "NotAllowedError");
    const writer = await entry.handle.createWritable({ keepExistingData: true });
    for (const [offset, length] of spans) {
      await writer.write({ type: "write", position: offset, data: bytes.slice(offset, offset + length) });
    }
    await writer.close();
    entry.knownStamp = (await entry.handle.getFile()).lastModified;
    written(entry);
    showNote("The edits of the last save are written into " + entry.name + " now, and the next saves go " +
             "there too.");
  } catch {
    showNote("The browser still refuses to write into " + entry.name + ": the edits of the last save " +
             "are in the download " + downloadName(entry.name) + " only.");
  }
});
// Whether a save of the entry went into a download: it has no handle, or its write was refused.
function offeredAsDownload(entry) {
  return !entry.handle || Boolean(entry.refused);
}

// The lines the editor shows in place of "Save complete!" for a file offered as a download
// (three rows of at most 65 columns under the menu: the program cuts a longer one), or nothing
// for a file written in place. The first says whether the download has the file's own name.
function deliveryNote(name) {
  const entry = givenEntry(name);
  if (!entry || !offeredAsDownload(entry)) return "";
  const shown = downloadName(entry.name);
  const renamed = shown !== entry.name;
  // Each line whole, as the READMEs quote it.
  const told = downloadsNeedATap
    ? (renamed ? "Tap Download under the keys to get the edited file, renamed:"
               : "Tap Download under the keys to get the edited file:")
    : (renamed ? "The edited file is offered as a download, renamed:"
               : "The edited file is offered as a download:");
  return told + "\n" + shown + "\n" + "Check that the browser kept it before you leave.";
}
