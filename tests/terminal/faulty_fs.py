#!/usr/bin/python3
"""A file system with a fault, holding the files of a source folder in memory:

    faulty_fs.py forget SOURCE MOUNTPOINT
        every write is accepted in full and none is kept (a dying card, a broken share);
    faulty_fs.py fail-from OFFSET SOURCE MOUNTPOINT
        writes below OFFSET are kept, a write reaching OFFSET that would change a byte fails
        with EIO (one that writes back what is there already is kept), until a file named
        .healed appears in SOURCE; from then on every write is kept;
    faulty_fs.py store-at-close SOURCE MOUNTPOINT
        writes are held (reads see them) and stored when the file is closed, as network and
        synced folders do; the close fails with EDQUOT and the held bytes are dropped, until a
        file named .healed appears in SOURCE.

Runs in the foreground until unmounted.
"""
import errno
import os
import stat
import sys

from fusepy import FUSE, FuseOSError, Operations


class Faulty(Operations):
    def __init__(self, source, fail_from=None, store_at_close=False):
        self.source = source
        self.fail_from = fail_from  # None: forget every write
        self.store_at_close = store_at_close
        self.held = {}  # path: the file's bytes with the writes not yet stored
        self.files = {}
        for name in os.listdir(source):
            with open(os.path.join(source, name), "rb") as f:
                self.files["/" + name] = bytearray(f.read())

    def getattr(self, path, fh=None):
        if path == "/":
            return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2}
        if path not in self.files:
            raise FuseOSError(errno.ENOENT)
        return {"st_mode": stat.S_IFREG | 0o666, "st_nlink": 1, "st_size": len(self.files[path])}

    def readdir(self, path, fh):
        return [".", ".."] + [name[1:] for name in self.files]

    def open(self, path, flags):
        if path not in self.files:
            raise FuseOSError(errno.ENOENT)
        return 0

    def healed(self):
        return os.path.exists(os.path.join(self.source, ".healed"))

    def read(self, path, size, offset, fh):
        content = self.held.get(path, self.files[path])
        return bytes(content[offset:offset + size])

    def write(self, path, data, offset, fh):
        if self.store_at_close:
            content = self.held.setdefault(path, bytearray(self.files[path]))
            if len(content) < offset:
                content.extend(bytes(offset - len(content)))
            content[offset:offset + len(data)] = data
            return len(data)
        if self.fail_from is None:
            return len(data)  # "written", and forgotten
        healed = os.path.exists(os.path.join(self.source, ".healed"))
        content = self.files[path]
        changes = bytes(content[offset:offset + len(data)]) != bytes(data)
        if not healed and offset + len(data) > self.fail_from and changes:
            raise FuseOSError(errno.EIO)
        if len(content) < offset:
            content.extend(bytes(offset - len(content)))
        content[offset:offset + len(data)] = data
        return len(data)

    def truncate(self, path, length, fh=None):
        if self.fail_from is not None:
            content = self.files[path]
            del content[length:]
            content.extend(bytes(length - len(content)))
        return 0

    def fsync(self, path, datasync, fh):
        return 0

    def flush(self, path, fh):
        if self.store_at_close and path in self.held:
            content = self.held.pop(path)
            if not self.healed():
                raise FuseOSError(errno.EDQUOT)
            self.files[path] = content
        return 0


if __name__ == "__main__":
    if sys.argv[1] == "forget":
        fs, source, mountpoint = Faulty(sys.argv[2]), sys.argv[2], sys.argv[3]
    elif sys.argv[1] == "store-at-close":
        fs, mountpoint = Faulty(sys.argv[2], store_at_close=True), sys.argv[3]
    else:
        fs, source, mountpoint = Faulty(sys.argv[3], int(sys.argv[2])), sys.argv[3], sys.argv[4]
    FUSE(fs, mountpoint, foreground=True, nothreads=True)
