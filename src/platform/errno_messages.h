// The program's message for a POSIX error number, for the systems whose C library numbers its
// errors so (POSIX and the web page; Windows error codes have theirs in
// platform/windows/error_messages_windows.h).
#pragma once

#include <string_view>

namespace questmoor {

std::string_view messageForErrno(int errorNumber) noexcept;

// Throws the Failure for a POSIX error number.
[[noreturn]] void failWithErrno(int errorNumber);

}  // namespace questmoor
