// Looks over the chunks of a PNG file, without decoding the picture, for what the library's PNG
// reader does not say when it gives up.
#pragma once

#include <cstdint>
#include <string>

namespace vellumark {

struct PngCheck {
  bool is_png = false;      // the file is PNG, or was meant to be (a damaged signature)
  bool has_size = false;    // the header chunk is whole and its checksum right
  std::uint64_t width = 0;  // from that header chunk
  std::uint64_t height = 0;
  std::string damage;       // the first fault found ("the IDAT chunk fails its checksum",
                            // "bad colour type 9", "the file ends early"), "" when none is
};

// Reads the file open as `descriptor` (from its start, with pread) and checks its signature, then
// its chunks' lengths and checksums in order up to the end chunk, the header's fields and that
// there is image data. A file that is not PNG gives is_png false and nothing else.
PngCheck CheckPngFile(int descriptor);

}  // namespace vellumark
