// Leaving the page: the browser asks before the page goes while edits are in no file.

// While the player holds edits that no file has (not saved yet, or only offered as a download,
// which the page cannot see kept), the browser asks before the page goes. The handler is set
// only then: some browsers keep no page with one in their back and forward cache.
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
  if (entry.refused) {
    entry.refused = null;
    allowRow.hidden = true;
  }
  leavingAsks();
}
