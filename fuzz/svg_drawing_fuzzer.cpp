// SVG documents from outside: whatever the bytes, telling whether they are SVG, loading them
// and drawing them small neither crashes nor hangs, and a drawing is the size asked with
// nothing in its fully transparent pixels.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "convert/svg_drawing.h"
#include "fuzz/fuzz_check.h"

namespace {

// The drawing's bounds are in levels and bytes, not in pixels; a small drawing keeps each
// input fast.
constexpr std::size_t kWidth = 24;
constexpr std::size_t kMostHeight = 48;

// Files the document names are looked for beside this name, where there are none.
constexpr const char* kPath = "/nonexistent-vellumark-fuzz/input.svg";

void LoadAndDraw(int fd) {
  try {
    const vellumark::SvgDocument document = vellumark::SvgDocument::Load(fd, kPath);
    const std::size_t height =
        std::min(kMostHeight, vellumark::SvgHeightForWidth(document.natural_size(), kWidth));
    const vellumark::SvgPicture picture = document.Draw(kWidth, height);
    FUZZ_CHECK(picture.width == kWidth && picture.height == height);
    FUZZ_CHECK(picture.rgba.size() == kWidth * height * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
      if (picture.rgba[i + 3] == 0) {
        FUZZ_CHECK(picture.rgba[i] == 0 && picture.rgba[i + 1] == 0 && picture.rgba[i + 2] == 0);
      }
    }
  } catch (const vellumark::SvgError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("svg", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, data, size) == static_cast<ssize_t>(size));
  vellumark::IsSvgDocument(fd);
  LoadAndDraw(fd);
  close(fd);
  return 0;
}
