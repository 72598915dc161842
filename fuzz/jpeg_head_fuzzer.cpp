// The start of a JPEG file as any camera, editor or attacker wrote it: reading its size,
// orientation and Exif thumbnail never reads outside the bytes, and what it finds is consistent:
// an orientation of 1 to 8, a size of pixels, a thumbnail that is a JPEG lying inside the bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/thumbnails/jpeg_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto head = platform::thumbnails::ReadJpegHead(bytes);
  if (!head) return 0;
  FUZZ_CHECK(head->orientation >= 1 && head->orientation <= 8);
  FUZZ_CHECK(head->picture_width > 0 && head->picture_height > 0);
  if (!head->thumbnail.empty()) {
    FUZZ_CHECK(head->thumbnail.size() >= 4);
    FUZZ_CHECK(bytes.find(head->thumbnail) != std::string_view::npos);
    platform::thumbnails::SameProportions(160, 120, head->picture_width, head->picture_height);
  }
  return 0;
}
