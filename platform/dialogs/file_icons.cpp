#include "platform/dialogs/file_icons.h"

#include <strings.h>

#include <array>
#include <string_view>

#include "platform/gdi/gdi.h"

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

void DrawFileIcon(HDC dc, FileIcon icon, int x, int y, int size) {
  const Art& art = ArtOf(icon);
  const int scale = size >= kLargeIconSize ? 2 : 1;
  for (int row = 0; row < kSmallIconSize; ++row) {
    for (int col = 0; col < kSmallIconSize; ++col) {
      COLORREF color;
      if (!ColorOf(art[static_cast<std::size_t>(row)][col], &color)) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) SetPixel(dc, x + col * scale + dx, y + row * scale + dy, color);
      }
    }
  }
}

}  // namespace platform::dialogs
