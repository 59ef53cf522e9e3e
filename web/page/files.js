// Files: those the player gave the page, by name, and what the browser can say of them.

// An entry has a handle where the browser gave one (a picked file, a dropped one in Chromium, a
// chosen folder's files), else its bytes.
//
// A file given keeps its own name, and a name typed means the file given last under it (the
// emulator's newer copy, given again): no file is listed under a name it does not have, which
// could be a real file's. The file a run loaded is the one its saves go to, also after a newer
// file of its name is given (loadedEntry in names.js): the file bar tells it apart from the newer
// one, and no name typed reaches it.
const files = [];
let folder = null;
let nextNumber = 1;

function newestNamed(name) {
  for (let i = files.length - 1; i >= 0; --i) if (files[i].name === name) return files[i];
  return null;
}
function giveFile(file, asked = file.name) {
  const earlier = newestNamed(asked);
  const entry = { number: nextNumber++, name: asked, handle: null, bytes: null, generation: 1,
                  knownStamp: null, saved: false };
  if (typeof file.getFile === "function") {
    entry.handle = file;
  } else {
    entry.bytes = file.arrayBuffer().then((buffer) => new Uint8Array(buffer));
  }
  files.push(entry);
  forgetUnreached();
  if (earlier) {
    showNote("A file named " + asked + " was given again: typing " + asked + " loads the one given last." +
             (earlier === loadedEntry() ? " The party loaded from the earlier one is still saved to that one." : ""));
  }
  showGiven();
}
// An earlier file of a name that the run has not loaded is gone from the list: no name reaches it.
function forgetUnreached() {
  for (let i = files.length - 1; i >= 0; --i) {
    if (files[i] !== newestNamed(files[i].name) && files[i] !== loadedEntry()) files.splice(i, 1);
  }
}
function showGiven() {
  // Before its first save a file without a handle has been downloaded from nowhere yet.
  const shown = (entry) => entry.name + (entry === loadedEntry() && newestNamed(entry.name) !== entry
    ? " (given earlier, loaded: its saves go there)" : "") +
    (entry.handle ? "" : entry.saved ? " (edits offered as a download)" : " (a save offers it as a download)");
  if (files.length > 0) given.textContent = "Files: " + files.map(shown).join(", ");
}
function folderName() {
  return folder ?? "Files given to this page";
}
function fileNames(forListing = false) {
  // The program's listing comes before each load, and before nothing else: the name typed next
  // is looked up afresh (names.js).
  if (forListing) listedForALoad = true;
  // A chosen folder's files; those of its subfolders are named by their paths when opened.
  return [...new Set(files.map((entry) => entry.name))].filter((name) => !name.includes("/"));
}
function hasFile(name) {
  return newestNamed(name) !== null;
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
// holds a save is not for a page to see. Where the browser gives no estimate (WebKitGTK has no
// navigator.storage) the listing shows 0, and the note says that it is no figure of a disk.
async function freeBytes() {
  try {
    const estimate = await navigator.storage.estimate();
    return Math.max(0, (estimate.quota ?? 0) - (estimate.usage ?? 0));
  } catch {
    // Said where nothing else is: a note of the files or of a save matters more.
    if (note.hidden) {
      showNote("This browser does not tell a page how much space is free: the listing shows 0 Bytes free for " +
               "that reason, not because a disk is full. A save is offered all the same.");
    }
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
