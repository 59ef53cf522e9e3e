// The folder on Windows: GetCurrentDirectoryW, FindFirstFileW and GetDiskFreeSpaceExW, names
// turned from UTF-16 into UTF-8.
#include <windows.h>

#include "common/failure.h"
#include "common/utf16.h"
#include "common/windows_errors.h"
#include "platform/system_calls.h"

namespace questmoor::native {
namespace {

// Answers questions about the process's current folder, asking the system afresh on each call: its
// path, its entries and its free space. Names pass through one UTF-16 to UTF-8 conversion that
// needs terminated text, and failed system calls end in failWithWindowsError.
std::string narrow(const wchar_t* text) {
  return utf8FromUtf16(reinterpret_cast<const char16_t*>(text));
}

}  // namespace

std::string currentFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) failWithWindowsError(GetLastError());
    // On success the length leaves out the terminator; in a short buffer it counts it. A path of
    // 300 units returns 301, the buffer grows to 302, and the next round returns 300.
    if (length < path.size()) {
      path.resize(length);
      return narrow(path.c_str());
    }
    path.resize(length + 1);
  }
}

std::vector<DirectoryEntry> currentFolderEntries() {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(L".\\*", &found);
  std::vector<DirectoryEntry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) failWithWindowsError(error);
  } else {
    do {
      entries.push_back(
          {narrow(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    // Read before FindClose, which may overwrite the last error.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) failWithWindowsError(error);
  }
  return entries;
}

double currentFolderFreeBytes() {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(L".", &available, nullptr, nullptr))
    failWithWindowsError(GetLastError());
  return static_cast<double>(available.QuadPart);
}

}  // namespace questmoor::native
