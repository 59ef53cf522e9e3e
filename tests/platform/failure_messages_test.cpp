// The system's failures as the program's message texts: the POSIX errno table and the Windows
// error code table give the same text for the same failure, side by side.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "platform/windows/error_messages_windows.h"
#ifndef _WIN32
#include "platform/errno_messages.h"
#endif

namespace questmoor {
namespace {

// The same failure as POSIX and Windows report it, and the one text both give for it. A failure
// one system has no name for stands alone on its side.
TEST(FailureMessages, ErrnoAndWindowsCodesOfOneFailureGiveOneText) {
  struct Case {
    std::optional<int> errorNumber;
    std::optional<std::uint32_t> windowsCode;  // as winerror.h numbers them
    std::string_view text;
  };
  const Case cases[] = {
      {ENOENT, 2, "Path not found"},     // file not found
      {ENOTDIR, 3, "Path not found"},    // path not found
      {EACCES, 5, "Permission denied"},  // access denied
      {EBADF, 6, "Permission denied"},   // invalid handle
      {EROFS, 19, "Permission denied"},  // write protect
      {EMFILE, 4, "Too many files"},     // too many open files
      {ENFILE, std::nullopt, "Too many files"},
      {ENOSPC, 112, "Disk full"},       // disk full
      {std::nullopt, 39, "Disk full"},  // handle disk full
      {EFBIG, std::nullopt, "Disk full"},
      {EBUSY, 32, "Path/File access error"},    // sharing violation
      {EAGAIN, 33, "Path/File access error"},   // lock violation
      {EEXIST, 80, "Path/File access error"},   // file exists
      {EISDIR, 267, "Path/File access error"},  // a folder where a file was meant
      {ETXTBSY, std::nullopt, "Path/File access error"},
      {ENAMETOOLONG, 206, "Bad file name"},    // file name exceeds range
      {EILSEQ, 123, "Bad file name"},          // invalid name
      {EINVAL, 87, "Bad file name"},           // invalid parameter
      {ENOTCONN, 64, "Disk not ready"},        // network name deleted
      {EBADMSG, 1392, "Disk-media error"},     // file corrupt
      {EIO, 1117, "Device I/O error"},         // device I/O error
      {ENOMEM, 8, "Device I/O error"},         // not enough memory
      {ENXIO, 55, "Device unavailable"},       // device does not exist
      {EOPNOTSUPP, 50, "Device unavailable"},  // not supported
      {12345, 99999, "Device I/O error"},      // anything else
// Linux's own names, which Windows' C runtime lacks (the rows run on Linux, codes and all).
#ifndef _WIN32
      {EDQUOT, 1295, "Disk full"},            // disk quota exceeded
      {ENOMEDIUM, 21, "Disk not ready"},      // not ready
      {EMEDIUMTYPE, 23, "Disk-media error"},  // CRC error
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
#ifndef _WIN32  // Windows reports Windows codes only, so only POSIX has an errno table
    if (c.errorNumber) {
      EXPECT_EQ(messageForErrno(*c.errorNumber), c.text) << "errno " << *c.errorNumber;
    }
#endif
    if (c.windowsCode) {
      EXPECT_EQ(messageForWindowsError(*c.windowsCode), c.text)
          << "Windows code " << *c.windowsCode;
    }
  }
}

}  // namespace
}  // namespace questmoor
