// Files: those the player gave the page, by name, and what the browser can say of them.

// An entry has a handle where the browser gave one (a picked file, a dropped one in Chromium, a
// chosen folder's files), else its bytes.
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
