// On Windows the system's failures come as Windows error codes (windows_errors.cpp); the C
// runtime's errno numbers mean the same few things there and get the nearest messages.
#include <cerrno>

#include "common/failure.h"

namespace questmoor {

std::string_view messageForErrno(int errorNumber) noexcept {
  switch (errorNumber) {
    case ENOENT:
      return message::pathNotFound;
    case EACCES:
      return message::permissionDenied;
    case EMFILE:
      return message::tooManyFiles;
    case ENOSPC:
      return message::diskFull;
    default:
      return message::deviceIoError;
  }
}

void failWithErrno(int errorNumber) {
  throw Failure(messageForErrno(errorNumber));
}

}  // namespace questmoor
