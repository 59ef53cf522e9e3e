// Names as a terminal finds them in its folder: paths, folders and names shown with stand-ins.

// A path in a chosen folder ("sub/x.sav", "./x.sav"); "." and a subfolder are folders, which a
// terminal cannot open as a file either (its access error); a name shown with stand-ins (a '?'
// for each character the screen never shows as it is: controls, the direction marks and the
// bidirectional embeddings, overrides and isolates) stands for the one file it is shown for.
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
// The file a load found under its name: the run's saves open that name again and must reach the
// same file, also when a newer file of the name was given since. A load follows the listing
// (fileNames for the listing), and only a load does: the open after it looks the name up afresh.
let loaded = null;
let listedForALoad = false;
function loadedEntry() {
  return running ? loaded?.entry ?? null : null;  // a run's file, while it runs
}
function givenEntry(name) {
  const path = pathOf(name).join("/");
  if (loadedEntry() && !listedForALoad && loaded.path === path) return loaded.entry;
  const named = newestNamed(path);
  if (named) return named;
  const shown = [...new Set(files.map((entry) => entry.name))].filter((given) => given.replace(standIns, "?") === path);
  return shown.length === 1 ? newestNamed(shown[0]) : null;
}
// The file the editor opens under a name; the open that follows a listing is a load, and the
// file it finds is the run's from then on.
async function openedNamed(name) {
  const load = listedForALoad;
  const entry = await fileNamed(name);
  if (load) {
    listedForALoad = false;
    loaded = entry && entry !== aFolder ? { path: pathOf(name).join("/"), entry } : null;
    forgetUnreached();
    showGiven();
  }
  return entry;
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
    return newestNamed(parts.join("/"));
  } catch (error) {
    return error?.name === "TypeMismatchError" ? aFolder : null;
  }
}
