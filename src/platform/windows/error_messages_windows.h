// The program's messages for Windows error codes (GetLastError), as its messages for errno. No
// Windows header: the numbers are winerror.h's, so the table is built and tested on every system.
#pragma once

#include <cstdint>
#include <string_view>

namespace questmoor {

// The same texts as the errno table gives for the same failures: file not found, access denied,
// sharing violation, disk full, write protect, not ready, device I/O error, too many open files.
std::string_view messageForWindowsError(std::uint32_t errorCode) noexcept;

// Throws the Failure for a Windows error code.
[[noreturn]] void failWithWindowsError(std::uint32_t errorCode);

}  // namespace questmoor
