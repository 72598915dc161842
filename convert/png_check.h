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

// The first ancillary chunk (a text, a profile, ...) whose length runs past the end of the file
// and past anything a reader keeps of such a chunk, in words ("the tEXt chunk runs past the end of
// the file"); "" when there is none. Such a length is damage, and readers that believe it spend
// seconds and gigabytes before they fail. Reads only the chunks' heads, not their data; a cut-off
// file whose picture data runs past the end is not this damage (its top part can still be shown).
std::string OverlongAncillaryChunk(int descriptor);

}  // namespace vellumark
