// The folder on Windows: GetCurrentDirectoryW, FindFirstFileW and GetDiskFreeSpaceExW, names
// turned from UTF-16 into UTF-8.
#include <windows.h>

#include "common/failure.h"
#include "common/utf16.h"
#include "platform/native_system.h"
#include "platform/windows/error_messages_windows.h"

namespace questmoor {
namespace {

// Windows wchar_t holds 16-bit UTF-16 units, so the cast changes only the type; the text must end
// in a null, as no length is passed.
std::string narrow(const wchar_t* text) {
  return utf8FromUtf16(reinterpret_cast<const char16_t*>(text));
}

// The folder the program runs in on Windows, as the program's Folder (see system/folder.h).
class WindowsFolder final : public Folder {
 public:
  std::string path() override {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(name.size()), name.data());
      if (length == 0) failWithWindowsError(GetLastError());
      // On success the length leaves out the terminating null; when the buffer is too small it is
      // the size needed, null included. A 300-character path first gives 301, the buffer grows to
      // 302, and the second call returns 300.
      if (length < name.size()) {
        name.resize(length);
        return narrow(name.c_str());
      }
      name.resize(length + 1);
    }
  }

  std::vector<DirectoryEntry> entries() override {
    WIN32_FIND_DATAW found{};
    // The pattern also matches the "." and ".." entries, which are listed like the others.
    const HANDLE search = FindFirstFileW(L".\\*", &found);
    std::vector<DirectoryEntry> listed;
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) failWithWindowsError(error);
    } else {
      do {
        listed.push_back(
            {narrow(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
      } while (FindNextFileW(search, &found));
      // Read before FindClose, which could overwrite the error that tells a finished listing from
      // a failed one.
      const DWORD error = GetLastError();
      FindClose(search);
      if (error != ERROR_NO_MORE_FILES) failWithWindowsError(error);
    }
    return listed;
  }

  double freeBytes() override {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(L".", &available, nullptr, nullptr))
      failWithWindowsError(GetLastError());
    // Bytes available to the calling user, quotas included; a double holds them exactly up to
    // 2^53.
    return static_cast<double>(available.QuadPart);
  }
};

}  // namespace

std::unique_ptr<Folder> NativeSystem::makeFolder() {
  return std::make_unique<WindowsFolder>();
}

}  // namespace questmoor
