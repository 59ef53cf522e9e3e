// The system's failures as the program's message texts: the POSIX errno table and the Windows
// error code table give the same text for the same failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include "common/failure.h"
#include "common/windows_errors.h"

namespace questmoor {
namespace {

#ifndef _WIN32
TEST(FailureMessages, ErrnoTableGivesTheNearestMessage) {
  struct Case {
    int errorNumber;
    std::string_view text;
  };
  const Case cases[] = {
      {ENOENT, "Path not found"},
      {EACCES, "Permission denied"},
      {EROFS, "Permission denied"},
      {EMFILE, "Too many files"},
      {ENFILE, "Too many files"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EFBIG, "Disk full"},
      {EIO, "Device I/O error"},
      {ENOMEDIUM, "Disk not ready"},
      {ENXIO, "Device unavailable"},
      {EISDIR, "Path/File access error"},
      {ETXTBSY, "Path/File access error"},
      {ENAMETOOLONG, "Bad file name"},
      {EMEDIUMTYPE, "Disk-media error"},
      {12345, "Device I/O error"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageForErrno(c.errorNumber), c.text) << c.errorNumber;
}
#endif

// The Windows codes (as winerror.h numbers them) of the failures a user meets, beside the texts
// their errno counterparts give.
TEST(FailureMessages, WindowsErrorCodesGiveTheSameTexts) {
  struct Case {
    std::uint32_t code;
    std::string_view what;
    std::string_view text;
  };
  const Case cases[] = {
      {2, "file not found", "Path not found"},
      {3, "path not found", "Path not found"},
      {5, "access denied", "Permission denied"},
      {32, "sharing violation", "Path/File access error"},
      {112, "disk full", "Disk full"},
      {39, "handle disk full", "Disk full"},
      {19, "write protect", "Permission denied"},
      {21, "not ready", "Disk not ready"},
      {1117, "device I/O error", "Device I/O error"},
      {4, "too many open files", "Too many files"},
      {123, "invalid name", "Bad file name"},
      {206, "name too long", "Bad file name"},
      {23, "CRC error", "Disk-media error"},
      {99999, "anything else", "Device I/O error"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageForWindowsError(c.code), c.text) << c.what;
}

}  // namespace
}  // namespace questmoor
