#include "platform/dialogs/file_icons.h"

#include <strings.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/keyed_pixels.h"
#include "platform/gdi/pixel_art_scale.h"
#include "platform/window/scale.h"

namespace platform::dialogs {
namespace {

using Art = std::array<const char*, kSmallIconSize>;

// Letters: o olive, y yellow, w white, g gray, b blue, G green, '.' nothing.
constexpr Art kFolderArt = {
    "................",
    "................",
    ".ooooo..........",
    "oyyyyyo.........",
    "oyyyyyyoooooooo.",
    "owwwwwwwwwwwwwwo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "owyyyyyyyyyyyyyo",
    "oooooooooooooooo",
    "................",
    "................",
};

constexpr Art kDocumentArt = {
    "..gggggggg......",
    "..gwwwwwwgg.....",
    "..gwwwwwwgwg....",
    "..gwwwwwwgggg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..ggggggggggg...",
};

constexpr Art kPictureArt = {
    "..gggggggg......",
    "..gwwwwwwgg.....",
    "..gwwwwwwgwg....",
    "..gwwwwwwgggg...",
    "..gwwwwwwwwwg...",
    "..gwbbbbbbbwg...",
    "..gwbbbbyybwg...",
    "..gwbbbbyybwg...",
    "..gwbGbbbbbwg...",
    "..gwGGGbbGbwg...",
    "..gwGGGGGGGwg...",
    "..gwGGGGGGGwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..gwwwwwwwwwg...",
    "..ggggggggggg...",
};

// The colour of a letter; false for '.', which leaves the background.
bool ColorOf(char letter, COLORREF* color) {
  switch (letter) {
    case 'o': *color = RGB(0x80, 0x80, 0x00); return true;
    case 'y': *color = RGB(0xFF, 0xE0, 0x70); return true;
    case 'w': *color = RGB(0xFF, 0xFF, 0xFF); return true;
    case 'g': *color = RGB(0x80, 0x80, 0x80); return true;
    case 'b': *color = RGB(0x60, 0xA0, 0xE0); return true;
    case 'G': *color = RGB(0x30, 0x90, 0x30); return true;
    default: return false;
  }
}

const Art& ArtOf(FileIcon icon) {
  switch (icon) {
    case FileIcon::Folder: return kFolderArt;
    case FileIcon::Picture: return kPictureArt;
    default: return kDocumentArt;
  }
}

// Marks the pixels that leave the background: no surface pixel has its top byte set.
constexpr std::uint32_t kClear = 0xFF000000u;

// The art as surface pixels (kClear for '.'), `scale` screen pixels a letter.
std::vector<std::uint32_t> ArtPixels(FileIcon icon, int scale) {
  const Art& art = ArtOf(icon);
  const int side = kSmallIconSize * scale;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, kClear);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      COLORREF color;
      if (ColorOf(art[static_cast<std::size_t>(y / scale)][x / scale], &color)) {
        pixels[static_cast<std::size_t>(y) * side + x] = gdi::PixelFromColor(color);
      }
    }
  }
  return pixels;
}

// The icon's pixels at `side` (IconSide(size)), made once per process. The large icon at 96 dpi
// is the art doubled pixel for pixel; each size is enlarged from its own 96-dpi picture, so that
// at factor 1 both stay exactly what they were.
const std::vector<std::uint32_t>& IconPixels(FileIcon icon, IconSize size, int side) {
  static std::mutex mutex;
  static std::map<std::pair<FileIcon, IconSize>, std::vector<std::uint32_t>> made;
  std::lock_guard lock(mutex);
  std::vector<std::uint32_t>& pixels = made[{icon, size}];
  if (pixels.empty()) {
    const int scale = size == IconSize::Large ? 2 : 1;
    const int art_side = kSmallIconSize * scale;
    pixels = ArtPixels(icon, scale);
    if (side != art_side) pixels = gdi::EnlargePixelArt(pixels, art_side, art_side, side, side);
  }
  return pixels;
}

bool IsPictureName(std::string_view name) {
  static constexpr std::string_view kExtensions[] = {
      "bmp", "jpg", "jpeg", "png", "tif", "tiff", "gif", "webp", "pnm",
      "ppm", "pgm", "tga", "svg", "svgz", "ico"};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  for (std::string_view known : kExtensions) {
    if (extension.size() == known.size() &&
        strncasecmp(extension.data(), known.data(), known.size()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

FileIcon IconFor(const FolderEntry& entry) {
  if (entry.kind == EntryKind::Folder) return FileIcon::Folder;
  if (entry.kind == EntryKind::File && IsPictureName(entry.name)) return FileIcon::Picture;
  return FileIcon::Document;
}

int IconSide(IconSize size) {
  return Scaled(size == IconSize::Large ? kLargeIconSize : kSmallIconSize);
}

void DrawFileIcon(HDC dc, FileIcon icon, int x, int y, IconSize size) {
  const int side = IconSide(size);
  const std::vector<std::uint32_t>& pixels = IconPixels(icon, size, side);
  gdi::PutKeyedPixels(dc, x, y, side, side, pixels.data(), kClear);
}

}  // namespace platform::dialogs
