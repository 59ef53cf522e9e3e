// What the screen says, for a screen reader: the rows a frame changed, as text, in a live region.

// The region is polite. Not the cursor's moves: the ☼ counts as a blank; and once the prompt of
// an answer is said, its row growing or shrinking is the typing, which the player knows.
const said = document.getElementById("said");
const changedLines = new Set();
const heard = [];  // by line from 1: the text last said of it
function sayChanges(cursorLine) {
  const news = [];
  for (const line of [...changedLines].sort((a, b) => a - b)) {
    const text = cells[line - 1].map((cell) => cell.textContent).join("").replaceAll("\u263c", " ").trim();
    const before = heard[line] ?? "";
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
