// The compiled editor's bytes: base64 text in the page, decoded once and handed to the program.

// The text is in an element of its own, not in a script: the browser reads it as text alone,
// and the browser's own decoder (Uint8Array.fromBase64) makes the bytes, where it has one;
// elsewhere atob does, a character a byte. The element goes once it is read: the program keeps
// its own copy of the bytes.
function programBytes() {
  const element = document.getElementById("program-bytes");
  const text = element.textContent;
  element.remove();
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
  const characters = atob(text);
  const bytes = new Uint8Array(characters.length);
  for (let i = 0; i < characters.length; ++i) bytes[i] = characters.charCodeAt(i);
  return bytes;
}
