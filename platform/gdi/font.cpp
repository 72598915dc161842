#include "platform/gdi/font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/font_instance.h"
#include "platform/gdi/font_matcher.h"
#include "platform/window/scale.h"

namespace platform::gdi {

namespace {

LOGFONTA MakeLogFont(LONG height, LONG weight) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
  return font;
}

// Sizes beyond this would make single glyphs of hundreds of megabytes.
constexpr int kLargestSize = 2048;
constexpr const char* kLastResort = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FontKey KeyFor(const LOGFONTA& logical, const FontFile& file) {
  FontKey key;
  key.path = file.path;
  key.index = file.index;
  key.embolden = file.embolden;
  key.slant = file.slant;
  if (logical.lfHeight == 0) {
    // The platform picks a default size for height 0; ours is the dialogs' size.
    key.size = -DefaultGuiLogFont().lfHeight;
  } else {
    key.cell_size = logical.lfHeight > 0;
    key.size = std::min(kLargestSize, std::abs(std::max(logical.lfHeight, -kLargestSize)));
  }
  return key;
}

}  // namespace

void Font::Resolve() {
  const bool bold = logical_.lfWeight >= 600;
  const bool italic = logical_.lfItalic != 0;
  FontFile file = MatchFont(logical_.lfFaceName, bold, italic);
  instance_ = FontInstance::Get(KeyFor(logical_, file));
  if (!instance_) {
    // A face fontconfig named but FreeType cannot open: fall back to the face we ship with.
    file = FontFile{kLastResort, "DejaVu Sans", 0, bold, italic};
    instance_ = FontInstance::Get(KeyFor(logical_, file));
  }
  face_ = FaceRequest{file.family, bold, italic, instance_ ? instance_->EmPixels() : 12};
}

std::shared_ptr<FontInstance> Font::Instance() {
  std::call_once(resolved_, [this] { Resolve(); });
  return instance_;
}

const FaceRequest& Font::Face() {
  std::call_once(resolved_, [this] { Resolve(); });
  return face_;
}

// Both stock fonts are pinned to DejaVu Sans so that text renders the same on every machine.
// Heights are character heights (negative), as the platform's own system fonts are sized, at the
// process's scale.
LOGFONTA SystemLogFont() { return MakeLogFont(-Scaled(13), FW_BOLD); }
LOGFONTA DefaultGuiLogFont() { return MakeLogFont(-Scaled(12), FW_NORMAL); }

}  // namespace platform::gdi

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  LOGFONTA copy = *font;
  copy.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(
      platform::gdi::ObjectTable::Get().Add(std::make_shared<platform::gdi::Font>(copy)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic != 0);
  font.lfUnderline = static_cast<BYTE>(underline != 0);
  font.lfStrikeOut = static_cast<BYTE>(strike_out != 0);
  font.lfCharSet = static_cast<BYTE>(char_set);
  font.lfOutPrecision = static_cast<BYTE>(out_precision);
  font.lfClipPrecision = static_cast<BYTE>(clip_precision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}
