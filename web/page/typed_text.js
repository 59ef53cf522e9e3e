// Typed text: answers asked for, from a device's own keyboard as people type on it, and pasted.

// The editor asks for a typed answer (a name, a number, a file name): a device without a
// keyboard brings up its own for the answer field.
function askForText(asking) {
  heardAsking(asking);
  answerAsked = asking;
  promptShown = !asking;
  if (asking && matchMedia("(pointer: coarse)").matches) answer.focus();
  if (!asking && document.activeElement === answer) screen.focus();
}

// A phone's keyboard composes: the word in progress comes again whole at each letter and is
// committed at its end, so what has been typed of it is kept and only the difference is typed
// (Backspaces where the word was changed, then the rest), the field left alone until the
// commit. Its delete comes as a beforeinput, also when the field is empty (no input event
// follows one then).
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
answer.addEventListener("input", typedInput);
answer.addEventListener("beforeinput", deletedBack);
answer.addEventListener("compositionstart", () => { composed = ""; });
answer.addEventListener("compositionupdate", (event) => composing(event.data ?? ""));
answer.addEventListener("compositionend", compositionEnded);
document.addEventListener("paste", pasted);
