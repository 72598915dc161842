// A file in the desktop's shared thumbnail cache, which any program may write: reading it
// never throws or crashes, and a thumbnail it gives has pixels for its whole size and keys that
// are whole numbers where numbers are meant.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/thumbnails/thumbnail_png.h"

namespace {

// One file, written again for every input: the reader takes a path, as the cache gives it.
const std::string& ScratchFile() {
  static const std::string path = [] {
    char name[] = "/tmp/thumbnail_png_fuzzer.XXXXXX";
    const int descriptor = mkstemp(name);
    FUZZ_CHECK(descriptor >= 0);
    close(descriptor);
    return std::string(name);
  }();
  return path;
}

struct RemoveAtExit {
  ~RemoveAtExit() { std::remove(ScratchFile().c_str()); }
} remove_at_exit;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
  std::fclose(file);

  const auto thumbnail = platform::thumbnails::ReadThumbnailPng(ScratchFile());
  if (!thumbnail) return 0;
  const auto& image = thumbnail->image;
  FUZZ_CHECK(image.width > 0 && image.height > 0);
  FUZZ_CHECK(image.bgra.size() == static_cast<std::size_t>(image.width) * image.height * 4);
  FUZZ_CHECK(image.picture_width >= 0 && image.picture_height >= 0);
  return 0;
}
