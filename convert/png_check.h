// Looks over the chunks of a PNG file, without decoding the picture, for what the library's PNG
// reader does not say when it gives up.
#pragma once

#include <cstdint>
#include <string>

namespace vellumark {

struct PngCheck {
  bool is_png = false;      // the file starts with the PNG signature
  bool has_size = false;    // the header chunk is whole and its checksum right
  std::uint64_t width = 0;  // from that header chunk
  std::uint64_t height = 0;
  std::string damage;       // the first fault found ("the IDAT chunk fails its checksum",
                            // "the file ends early"), "" when there is none
};

// Reads the PNG file at `path` and checks its chunks' lengths and checksums in order up to the
// end chunk. A file that is not PNG gives is_png false and nothing else.
PngCheck CheckPngFile(const std::string& path);

}  // namespace vellumark
