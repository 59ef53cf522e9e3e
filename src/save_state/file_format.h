// Files in another format than a flat save state (compressed, or inside a container), known by
// the bytes they start with, so that the editor never writes fields into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/failure.h"

namespace questmoor {

// A format the editor refuses: its name and the one line that says so and what to do.
struct OtherFormat {
  std::string_view name;
  std::string_view refusal;
};

// The bytes a file must start with to be read as one of the formats.
inline constexpr std::size_t formatSignatureLength = 6;

// The format a file's first bytes belong to, or nothing for a flat file (the layout's offsets
// are read as they are). Fewer bytes than a signature's never match it.
std::optional<OtherFormat> otherFormatOf(std::span<const std::uint8_t> firstBytes);

// A load refused because the file is in another format, nothing written: a Failure with the
// format's refusal, which ends the run with a status of its own.
class OtherFormatRefused : public Failure {
 public:
  explicit OtherFormatRefused(const OtherFormat& format) : Failure(format.refusal) {}
};

}  // namespace questmoor
