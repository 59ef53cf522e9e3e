// Open files: the editor's reads and writes of a given file, held in a copy until a save.

// An open file: a copy of a file's bytes as read when the editor opened it, the spans the
// editor wrote into that copy, and the file's generation then. A file's generation counts up
// when its time of change (lastModified) is not the one the page last saw or wrote itself:
// another program wrote it. With the entry's number it is the file's identity.
const open = new Map();
let nextOpen = 1;

async function snapshot(entry) {
  if (!entry.handle) return { bytes: (await entry.bytes).slice(), generation: entry.generation };
  const file = await entry.handle.getFile();
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (entry.knownStamp !== null && file.lastModified !== entry.knownStamp) entry.generation += 1;
  entry.knownStamp = file.lastModified;
  return { bytes, generation: entry.generation };
}
// Opens a file given to the page; a name that was not given is never made. A handle whose
// file was deleted since gets an empty file made again behind it when create says so (the
// editor's "save over it" of a file deleted meanwhile).
async function openFile(name, create) {
  const entry = await openedNamed(name);
  if (entry === aFolder) return -5;
  if (!entry) return -1;
  try {
    if (create && entry.handle && !(await fileThere(entry.name))) {
      const writer = await entry.handle.createWritable({ keepExistingData: false });
      await writer.close();
    }
    const { bytes, generation } = await snapshot(entry);
    return opened(entry, bytes, generation);
  } catch (error) {
    return -failureOf(error);
  }
}
// The bytes read of a file held open under a number of its own, which the editor's calls name.
function opened(entry, bytes, generation) {
  const number = nextOpen++;
  open.set(number, { entry, bytes, generation, spans: [], written: false });
  return number;
}
function openInfo(number) {
  const file = open.get(number);
  return { number: file.entry.number, generation: file.generation, size: file.bytes.length };
}
function readAt(number, offset, into) {
  const bytes = open.get(number).bytes;
  const part = bytes.subarray(Math.min(offset, bytes.length), Math.min(offset + into.length, bytes.length));
  into.set(part);
  return part.length;
}
function writeAt(number, offset, data) {
  const file = open.get(number);
  if (offset + data.length > file.bytes.length) {
    const longer = new Uint8Array(offset + data.length);
    longer.set(file.bytes);
    file.bytes = longer;
  }
  file.bytes.set(data, offset);
  file.spans.push([offset, data.length]);
  return data.length;
}
async function truncate(number, size) {
  const file = open.get(number);
  file.bytes = file.bytes.slice(0, size);
  if (!file.written || !file.entry.handle) return 0;
  try {
    const writer = await file.entry.handle.createWritable({ keepExistingData: true });
    await writer.truncate(size);
    await writer.close();
    return 0;
  } catch (error) {
    return -failureOf(error);
  }
}

// The bytes written reach the file: in place through its handle (only the spans written; the
// browser puts them into the file when the writer closes), else as a download of the whole file.
async function sync(number) {
  const file = open.get(number);
  const entry = file.entry;
  try {
    if (entry.handle) {
      const writer = await entry.handle.createWritable({ keepExistingData: true });
      try {
        for (const [offset, length] of file.spans) {
          await writer.write({ type: "write", position: offset, data: file.bytes.slice(offset, offset + length) });
        }
      } catch (error) {
        await writer.abort();
        throw error;
      }
      await writer.close();
      // The file's new time of change is this editor's own write, not another program's.
      entry.knownStamp = (await entry.handle.getFile()).lastModified;
      written(entry);
    } else {
      entry.bytes = Promise.resolve(file.bytes.slice());
      entry.download = offer(entry.name, file.bytes);
      entry.saved = true;
      showGiven();
    }
    file.spans = [];
    file.written = true;
    return 0;
  } catch (error) {
    if (entry.handle && refused(error)) return fallBack(entry, file);
    return -failureOf(error);
  }
}

// The file to read a save back from: read again through its handle, or the download's bytes
// read back from what the browser was handed.
async function reopen(number) {
  const entry = open.get(number).entry;
  try {
    let bytes;
    let generation = entry.generation;
    if (entry.handle && !entry.refused) {
      ({ bytes, generation } = await snapshot(entry));
    } else {
      bytes = new Uint8Array(await entry.download.arrayBuffer());
    }
    return opened(entry, bytes, generation);
  } catch (error) {
    return -failureOf(error);
  }
}
function closeFile(number) {
  open.delete(number);
}
