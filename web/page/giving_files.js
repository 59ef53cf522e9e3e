// Giving files: Open (a picker with handles where the browser has one), a drop, a folder.

const picker = document.getElementById("picker");
// After a file is given (or the dialog closed), the screen has the focus again: the Open
// button keeps it after a click in Firefox and WebKit, and Enter at "Load what file?" would
// press it and open the dialog once more instead of loading.
picker.addEventListener("change", () => {
  for (const file of picker.files) giveFile(file);
  picker.value = "";
  screen.focus();
});
picker.addEventListener("cancel", () => screen.focus());
document.getElementById("open").addEventListener("click", async () => {
  if (!window.showOpenFilePicker) {
    picker.click();
    return;
  }
  try {
    for (const handle of await window.showOpenFilePicker({ multiple: true })) giveFile(handle);
  } catch {
    // The player closed the picker.
  }
  screen.focus();
});
const folderButton = document.getElementById("folder");
if (window.showDirectoryPicker) {
  folderButton.hidden = false;
  folderButton.addEventListener("click", async () => {
    try {
      await giveFolder(await window.showDirectoryPicker({ mode: "readwrite" }));
    } catch {
      // The player closed the picker.
    }
    screen.focus();
  });
}
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
document.addEventListener("drop", async (event) => {
  event.preventDefault();
  document.body.classList.remove("dragging");
  const items = [...event.dataTransfer.items].filter((item) => item.kind === "file");
  // Both asked for before the first await: the drop's data is gone after it.
  const handles = items.map((item) => item.getAsFileSystemHandle?.() ?? null);
  const plain = items.map((item) => item.getAsFile());
  for (let i = 0; i < items.length; ++i) {
    const handle = handles[i] ? await handles[i] : null;
    if (handle?.kind === "file") giveFile(handle);
    else if (plain[i]) giveFile(plain[i]);
  }
  screen.focus();
});
