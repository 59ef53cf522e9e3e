// The one table of Windows error codes (by number, as winerror.h has them) and their messages.
#include "platform/windows/error_messages_windows.h"

#include <array>

#include "common/failure.h"

namespace questmoor {
namespace {

struct WindowsErrorMessage {
  std::uint32_t code;
  std::string_view text;
};

// Nearest message for every error that opening, reading, writing or flushing a file can give.
constexpr std::array windowsErrorMessages{
    WindowsErrorMessage{2, message::pathNotFound},           // ERROR_FILE_NOT_FOUND
    WindowsErrorMessage{3, message::pathNotFound},           // ERROR_PATH_NOT_FOUND
    WindowsErrorMessage{4, message::tooManyFiles},           // ERROR_TOO_MANY_OPEN_FILES
    WindowsErrorMessage{5, message::permissionDenied},       // ERROR_ACCESS_DENIED
    WindowsErrorMessage{6, message::permissionDenied},       // ERROR_INVALID_HANDLE
    WindowsErrorMessage{8, message::deviceIoError},          // ERROR_NOT_ENOUGH_MEMORY
    WindowsErrorMessage{15, message::pathNotFound},          // ERROR_INVALID_DRIVE
    WindowsErrorMessage{19, message::permissionDenied},      // ERROR_WRITE_PROTECT
    WindowsErrorMessage{21, message::diskNotReady},          // ERROR_NOT_READY
    WindowsErrorMessage{23, message::diskMediaError},        // ERROR_CRC
    WindowsErrorMessage{25, message::diskMediaError},        // ERROR_SEEK
    WindowsErrorMessage{27, message::diskMediaError},        // ERROR_SECTOR_NOT_FOUND
    WindowsErrorMessage{29, message::deviceIoError},         // ERROR_WRITE_FAULT
    WindowsErrorMessage{30, message::deviceIoError},         // ERROR_READ_FAULT
    WindowsErrorMessage{31, message::deviceIoError},         // ERROR_GEN_FAILURE
    WindowsErrorMessage{32, message::pathFileAccessError},   // ERROR_SHARING_VIOLATION
    WindowsErrorMessage{33, message::pathFileAccessError},   // ERROR_LOCK_VIOLATION
    WindowsErrorMessage{39, message::diskFull},              // ERROR_HANDLE_DISK_FULL
    WindowsErrorMessage{50, message::deviceUnavailable},     // ERROR_NOT_SUPPORTED
    WindowsErrorMessage{53, message::pathNotFound},          // ERROR_BAD_NETPATH
    WindowsErrorMessage{55, message::deviceUnavailable},     // ERROR_DEV_NOT_EXIST
    WindowsErrorMessage{64, message::diskNotReady},          // ERROR_NETNAME_DELETED
    WindowsErrorMessage{67, message::pathNotFound},          // ERROR_BAD_NET_NAME
    WindowsErrorMessage{80, message::pathFileAccessError},   // ERROR_FILE_EXISTS
    WindowsErrorMessage{87, message::badFileName},           // ERROR_INVALID_PARAMETER
    WindowsErrorMessage{112, message::diskFull},             // ERROR_DISK_FULL
    WindowsErrorMessage{123, message::badFileName},          // ERROR_INVALID_NAME
    WindowsErrorMessage{161, message::badFileName},          // ERROR_BAD_PATHNAME
    WindowsErrorMessage{206, message::badFileName},          // ERROR_FILENAME_EXCED_RANGE
    WindowsErrorMessage{267, message::pathFileAccessError},  // ERROR_DIRECTORY
    WindowsErrorMessage{1117, message::deviceIoError},       // ERROR_IO_DEVICE
    WindowsErrorMessage{1295, message::diskFull},            // ERROR_DISK_QUOTA_EXCEEDED
    WindowsErrorMessage{1392, message::diskMediaError},      // ERROR_FILE_CORRUPT
    WindowsErrorMessage{1393, message::diskMediaError},      // ERROR_DISK_CORRUPT
};

}  // namespace

std::string_view messageForWindowsError(std::uint32_t errorCode) noexcept {
  for (const auto& entry : windowsErrorMessages) {
    if (entry.code == errorCode) return entry.text;
  }
  return message::deviceIoError;
}

void failWithWindowsError(std::uint32_t errorCode) {
  throw Failure(messageForWindowsError(errorCode));
}

}  // namespace questmoor
