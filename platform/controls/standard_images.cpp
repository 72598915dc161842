#include "platform/controls/standard_images.h"

#include "platform/controls/controls.h"
#include "platform/controls/resources.h"

namespace platform::controls {
namespace {

// The sixteen colours of the classic palette that the pictures use, as BGRX.
std::uint32_t PaletteColor(char letter) {
  switch (letter) {
    case 'k': return 0x000000;  // black
    case 'g': return 0x808080;  // gray
    case 's': return 0xC0C0C0;  // silver
    case 'w': return 0xFFFFFF;  // white
    case 'y': return 0xFFFF00;  // yellow
    case 'o': return 0x808000;  // olive
    case 'b': return 0x0000FF;  // blue
    case 'n': return 0x000080;  // navy
    case 'r': return 0xFF0000;  // red
    case 'm': return 0x800000;  // maroon
    case 'G': return 0x008000;  // green
    case 'c': return 0x008080;  // teal
    default: return kTransparentBgrx;
  }
}

}  // namespace

StandardStrip MakeStrip(const PixelArt* art, int count) {
  StandardStrip strip;
  strip.count = count;
  strip.width = count * kStandardImageSize;
  strip.height = kStandardImageSize;
  strip.bgrx.resize(static_cast<std::size_t>(strip.width) * strip.height);
  for (int i = 0; i < count; ++i) {
    for (int y = 0; y < kStandardImageSize; ++y) {
      for (int x = 0; x < kStandardImageSize; ++x) {
        strip.bgrx[static_cast<std::size_t>(y) * strip.width + i * kStandardImageSize + x] =
            PaletteColor(art[i].rows[y][x]);
      }
    }
  }
  return strip;
}

const StandardStrip* StandardImages(UINT_PTR id) {
  // Built on first use; function statics are thread-safe.
  static const StandardStrip std_strip = MakeStrip(kStdArt, kStdArtCount);
  static const StandardStrip view_strip = MakeStrip(kViewArt, kViewArtCount);
  static const StandardStrip hist_strip = MakeStrip(kHistArt, kHistArtCount);
  switch (id) {
    case IDB_STD_SMALL_COLOR: return &std_strip;
    case IDB_VIEW_SMALL_COLOR: return &view_strip;
    case IDB_HIST_SMALL_COLOR: return &hist_strip;
    default: return nullptr;
  }
}

}  // namespace platform::controls
