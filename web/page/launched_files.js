// Launched files: the save states a file manager's "Open with" hands the installed page.

// The first is the run's FILE, as one named on a terminal's command line: it is loaded at once
// and its saves go into it in place, through its handle. The others are given to the page and
// listed, to load by name.

// Chromium opens the page for files at the address its manifest names for them (?open), then
// hands the files to launchQueue, which may come after the compiled editor is ready: a page
// opened there waits for them before its first run. A reload of that window, or a page with no
// launchQueue, is handed nothing, and waits for nothing. The address typed or kept in a tab is
// handed nothing either: after a while the run starts with no file (a file handed later is
// listed, to load by name), so that such a page is never left blank.
const launchExpected = "launchQueue" in window && new URLSearchParams(location.search).has("open") &&
  performance.getEntriesByType("navigation")[0]?.type === "navigate";
const launchWait = 3000;  // milliseconds; a launch hands its files within a few after the load
let launchArrived = null;
const launched = launchExpected
  ? new Promise((resolve) => {
    launchArrived = resolve;
    setTimeout(() => resolve(null), launchWait);
  })
  : Promise.resolve(null);
let firstRunBegun = false;

if ("launchQueue" in window) {
  window.launchQueue.setConsumer((launch) => {
    const handles = launch.files.filter((handle) => handle.kind === "file");
    if (handles.length === 0) {
      // Folders alone, or no file at all: the first run starts as it would with none.
      if (launchArrived && !firstRunBegun) launchArrived(null);
      return;
    }
    const first = handles[0];
    giveFile(first);
    // Another launched file of the first one's name would stand in front of it: a name typed
    // reaches the file given last under it.
    for (const other of handles.slice(1)) if (other.name !== first.name) giveFile(other);
    if (launchArrived && !firstRunBegun) launchArrived(first.name);
  });
}

// The arguments of the first run: the program's name and the launched file, after "--" so
// that a file named like an option is still a file. Later runs ("Start again") have none.
async function runArguments() {
  if (firstRunBegun) return [];
  const file = await launched;
  firstRunBegun = true;
  return file === null ? [] : ["questmoor-edit", "--", file];
}
