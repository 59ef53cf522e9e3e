// The one table that turns POSIX error numbers into the program's messages (Windows error codes
// have theirs in windows/error_messages_windows.cpp).
#include "platform/errno_messages.h"

#include <array>
#include <cerrno>

#include "common/failure.h"

namespace questmoor {
namespace {

struct ErrnoMessage {
  int errorNumber;
  std::string_view text;
};

// Nearest message for every error that opening, reading, writing or syncing a file can give.
constexpr std::array errnoMessages{
    ErrnoMessage{ENOENT, message::pathNotFound},
    ErrnoMessage{ENOTDIR, message::pathNotFound},
    ErrnoMessage{ENAMETOOLONG, message::badFileName},
    ErrnoMessage{EILSEQ, message::badFileName},
    ErrnoMessage{EINVAL, message::badFileName},
    ErrnoMessage{EFAULT, message::badFileName},
    ErrnoMessage{EACCES, message::permissionDenied},
    ErrnoMessage{EPERM, message::permissionDenied},
    ErrnoMessage{EROFS, message::permissionDenied},
    ErrnoMessage{EBADF, message::permissionDenied},
    // A folder, a busy or locked file, a loop of links: the file exists but cannot be used so.
    ErrnoMessage{EISDIR, message::pathFileAccessError},
    ErrnoMessage{ETXTBSY, message::pathFileAccessError},
    ErrnoMessage{EBUSY, message::pathFileAccessError},
    ErrnoMessage{EAGAIN, message::pathFileAccessError},
    ErrnoMessage{ELOOP, message::pathFileAccessError},
    ErrnoMessage{EEXIST, message::pathFileAccessError},
    ErrnoMessage{EMFILE, message::tooManyFiles},
    ErrnoMessage{ENFILE, message::tooManyFiles},
    ErrnoMessage{ENOSPC, message::diskFull},
    ErrnoMessage{EDQUOT, message::diskFull},
    ErrnoMessage{EFBIG, message::diskFull},
    ErrnoMessage{ENOMEDIUM, message::diskNotReady},
    ErrnoMessage{ETIMEDOUT, message::diskNotReady},
    ErrnoMessage{ESTALE, message::diskNotReady},
    ErrnoMessage{ENOTCONN, message::diskNotReady},
    ErrnoMessage{EMEDIUMTYPE, message::diskMediaError},
    ErrnoMessage{EBADMSG, message::diskMediaError},
    ErrnoMessage{EIO, message::deviceIoError},
    ErrnoMessage{ENOMEM, message::deviceIoError},
    ErrnoMessage{ENXIO, message::deviceUnavailable},
    ErrnoMessage{ENODEV, message::deviceUnavailable},
    ErrnoMessage{ESPIPE, message::deviceUnavailable},
    ErrnoMessage{EOPNOTSUPP, message::deviceUnavailable},
};

}  // namespace

std::string_view messageForErrno(int errorNumber) noexcept {
  for (const auto& entry : errnoMessages) {
    if (entry.errorNumber == errorNumber) return entry.text;
  }
  return message::deviceIoError;
}

void failWithErrno(int errorNumber) {
  throw Failure(messageForErrno(errorNumber));
}

}  // namespace questmoor
