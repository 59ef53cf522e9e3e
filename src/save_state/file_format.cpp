// The signatures of the compressed and container formats emulators keep save states in.
#include "save_state/file_format.h"

#include <algorithm>
#include <array>

namespace questmoor {
namespace {

struct Signature {
  std::array<std::uint8_t, formatSignatureLength> bytes;
  std::size_t length;
  OtherFormat format;
};

// Each refusal names the format and fits one row of the screen. Read at the layout's offsets,
// such a file gives zeros or noise, and a field written there lands inside the packed data,
// where the emulator's own check then throws the whole state away.
constexpr std::array<Signature, 7> signatures{{
    // With its compression method, deflate (the only one gzip writes): two bytes alone would
    // also take a flat state that happens to start so.
    {{0x1F, 0x8B, 0x08},
     3,
     {"gzip", "A gzip file, not a save state: unpack it (gzip -d) or save uncompressed"}},
    {{0x28, 0xB5, 0x2F, 0xFD},
     4,
     {"zstd", "A zstd file, not a save state: unpack it (zstd -d) or save uncompressed"}},
    {{0xFD, '7', 'z', 'X', 'Z', 0x00},
     6,
     {"xz", "An xz file, not a save state: unpack it (xz -d) or save uncompressed"}},
    {{'B', 'Z', 'h'},
     3,
     {"bzip2", "A bzip2 file, not a save state: unpack it (bzip2 -d) or save uncompressed"}},
    {{'P', 'K', 0x03, 0x04},
     4,
     {"zip", "A zip archive, not a save state: take it out (unzip) or save uncompressed"}},
    {{0x89, 'P', 'N', 'G'},
     4,
     {"PNG", "A PNG image, not a save state: load the emulator's uncompressed state file"}},
    {{'#', 'R', 'Z', 'I', 'P', 'v'},
     6,
     {"zlib chunks", "A zlib-chunked state (#RZIPv): set the emulator to save uncompressed"}},
}};

}  // namespace

std::optional<OtherFormat> otherFormatOf(std::span<const std::uint8_t> firstBytes) {
  for (const Signature& signature : signatures) {
    if (firstBytes.size() < signature.length) continue;
    if (std::equal(signature.bytes.begin(),
                   signature.bytes.begin() + static_cast<std::ptrdiff_t>(signature.length),
                   firstBytes.begin()))
      return signature.format;
  }
  return std::nullopt;
}

}  // namespace questmoor
