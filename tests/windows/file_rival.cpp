// Another Windows program at work on the save file while the editor has it loaded, as an
// emulator is:
//   file_rival rename NEW TARGET       renames NEW over TARGET (MoveFileExW, replacing it)
//   file_rival write TARGET OFFSET HH  writes one byte, the file opened with a share mode of 0
// Prints "ok" or the Windows error code, and ends with 0 or 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  BOOL done = FALSE;
  if (verb == "rename" && argc == 4) {
    done = MoveFileExA(argv[2], argv[3], MOVEFILE_REPLACE_EXISTING);
  } else if (verb == "write" && argc == 5) {
    // No sharing at all: this fails while any other program holds the file open.
    const HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
      const auto value = static_cast<unsigned char>(std::strtoul(argv[4], nullptr, 16));
      DWORD written = 0;
      done = WriteFile(file, &value, 1, &written, &at) && written == 1;
      CloseHandle(file);
    }
  } else {
    std::fputs("usage: file_rival rename NEW TARGET | write TARGET OFFSET HH\n", stderr);
    return 2;
  }
  if (done) {
    std::puts("ok");
    return 0;
  }
  std::printf("error %lu\n", GetLastError());
  return 1;
}
