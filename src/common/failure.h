// A failure that ends what the program was doing, carrying one of the program's message texts.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace questmoor {

// The message texts the user sees for file and device failures, and the one for keys that ran out.
namespace message {
inline constexpr std::string_view badFileNameOrNumber = "Bad file name or number";
inline constexpr std::string_view badFileName = "Bad file name";
inline constexpr std::string_view fileNotFound = "File not found";
inline constexpr std::string_view pathNotFound = "Path not found";
inline constexpr std::string_view pathFileAccessError = "Path/File access error";
inline constexpr std::string_view permissionDenied = "Permission denied";
inline constexpr std::string_view tooManyFiles = "Too many files";
inline constexpr std::string_view diskFull = "Disk full";
inline constexpr std::string_view diskNotReady = "Disk not ready";
inline constexpr std::string_view diskMediaError = "Disk-media error";
inline constexpr std::string_view deviceIoError = "Device I/O error";
inline constexpr std::string_view deviceUnavailable = "Device unavailable";
inline constexpr std::string_view inputPastEndOfFile = "Input past end of file";
// A save whose file left the name while it was written (another program renamed a file over
// it or deleted it): the fields went into a file no name holds.
inline constexpr std::string_view fileReplacedDuringSave = "File replaced on disk during the save";
}  // namespace message

class Failure : public std::runtime_error {
 public:
  explicit Failure(std::string_view text) : std::runtime_error(std::string(text)) {}
  std::string_view text() const noexcept { return what(); }
};

}  // namespace questmoor
