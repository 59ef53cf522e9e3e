// The save-state file on Windows: names as UTF-16 (long ones with the \\?\ prefix), the opening
// rules, positioned ReadFile and WriteFile, FlushFileBuffers, and the volume and file index as
// the file's identity.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "common/failure.h"
#include "common/utf16.h"
#include "platform/native_system.h"
#include "platform/windows/error_messages_windows.h"

namespace questmoor {
namespace {

// The longest name the editor takes on every system, in UTF-8 bytes.
constexpr std::size_t longestName = 4096;
// Another program may read, write, rename over and delete the file while the editor has it open.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The name as Windows takes it: UTF-16, made absolute, with the \\?\ prefix when it is longer
// than MAX_PATH, 260 characters, the limit of a name without the prefix.
std::wstring systemName(std::string_view name) {
  const std::u16string units = utf16FromUtf8(name);
  const std::wstring given(units.begin(), units.end());
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) failWithWindowsError(GetLastError());
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) failWithWindowsError(GetLastError());
  full.resize(length);
  if (full.size() < MAX_PATH || full.rfind(L"\\\\?\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

HANDLE openWith(const std::wstring& name, DWORD access, DWORD disposition) {
  return CreateFileW(name.c_str(), access, shareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

bool refusesAccess(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

OVERLAPPED at(std::size_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return position;
}

class WindowsFile final : public SystemFile {
 public:
  WindowsFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  void close() override {
    // After FlushFileBuffers: a network or synced folder may store the file only now.
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle))
      failWithWindowsError(GetLastError());
  }

  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) override {
    OVERLAPPED position = at(offset);
    DWORD got = 0;
    if (ReadFile(handle_, into.data(), static_cast<DWORD>(into.size()), &got, &position))
      return got;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    failWithWindowsError(error);
  }

  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    OVERLAPPED position = at(offset);
    DWORD put = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &put, &position)) {
      failWithWindowsError(GetLastError());
    }
    if (put == 0) throw Failure(message::deviceIoError);
    return put;
  }

  std::size_t sizeAllowingGrowthTo(std::size_t needed) override {
    // Windows has no limit on the size of a process's files.
    if (GetFileType(handle_) != FILE_TYPE_DISK) return needed;
    LARGE_INTEGER current{};
    if (!GetFileSizeEx(handle_, &current)) failWithWindowsError(GetLastError());
    return static_cast<std::size_t>(current.QuadPart);
  }

  void truncateTo(std::size_t size) noexcept override {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    // On the way out of a save that failed or was refused; the reason on its way says what
    // happened.
    SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end);
  }

  bool takeBlocks(std::size_t, std::size_t) override {
    // No call takes a sparse file's clusters without writing: the span's own bytes are written
    // back, which takes any cluster not yet taken.
    return GetFileType(handle_) != FILE_TYPE_DISK;
  }

  void sync() override {
    if (FlushFileBuffers(handle_)) return;
    const DWORD error = GetLastError();
    // Some handles cannot flush; the read-back that follows still checks the bytes.
    if (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION) return;
    failWithWindowsError(error);
  }

  std::unique_ptr<SystemFile> forReadBack() override {
    // Windows cannot drop a file's cache: a handle opened now sees the file as a program that
    // opens it now does (a network share checks it again at open); see doc/DEVELOPING.md.
    const HANDLE fresh = openWith(systemName(path_), GENERIC_READ, OPEN_EXISTING);
    if (fresh != INVALID_HANDLE_VALUE) {
      auto reader = std::make_unique<WindowsFile>(fresh, path_);
      if (reader->identity().sameFileAs(identity())) return reader;
    }
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      failWithWindowsError(GetLastError());
    }
    return std::make_unique<WindowsFile>(copy, path_);
  }

  FileIdentity identity() override {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle_, &information)) failWithWindowsError(GetLastError());
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow};
  }

 private:
  HANDLE handle_;
  std::string path_;  // the name it was opened by
};

// The system's files on Windows as the FileSystem a save-state file is opened through:
// stateless, every call opens through the system.
class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override {
    if (name.empty()) throw Failure(message::badFileNameOrNumber);
    if (name.find('\0') != std::string_view::npos || name.size() > longestName)
      throw Failure(message::badFileName);
    const std::wstring path = systemName(name);
    // NUL, CON, AUX, COM1 and the like, in any folder, are made \\.\NAME by the full name: a
    // device, which may not even be there to open.
    if (path.rfind(L"\\\\.\\", 0) == 0) throw Failure(message::deviceUnavailable);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw Failure(message::pathFileAccessError);
    }
    HANDLE handle = openWith(path, GENERIC_READ | GENERIC_WRITE,
                             creation == Creation::createMissing ? OPEN_ALWAYS : OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD firstError = GetLastError();
      if (!refusesAccess(firstError)) failWithWindowsError(firstError);
      handle = openWith(path, GENERIC_WRITE, OPEN_EXISTING);
      if (handle == INVALID_HANDLE_VALUE) handle = openWith(path, GENERIC_READ, OPEN_EXISTING);
      if (handle == INVALID_HANDLE_VALUE) failWithWindowsError(firstError);
    }
    auto file = std::make_unique<WindowsFile>(handle, std::string(name));
    // A console, a printer port or a pipe: no save state.
    if (GetFileType(handle) != FILE_TYPE_DISK) throw Failure(message::deviceUnavailable);
    return file;
  }

  bool missing(std::string_view name) override {
    if (name.empty() || name.size() > longestName || name.find('\0') != std::string_view::npos)
      return false;
    std::wstring path;
    try {
      path = systemName(name);
    } catch (const Failure&) {
      return false;  // not a name at all: opening it says so
    }
    if (path.rfind(L"\\\\.\\", 0) == 0) return false;  // a device: opening it says so
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NativeSystem::makeFiles() {
  return std::make_unique<WindowsFileSystem>();
}

// Every save is written where the file was loaded from: its confirmation is "Save complete!", and
// the player's end of the program is a choice of their own.
std::unique_ptr<Delivery> NativeSystem::makeDelivery() {
  return std::make_unique<InPlaceDelivery>();
}

}  // namespace questmoor
