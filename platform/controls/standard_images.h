// The toolbar's standard pictures (TB_ADDBITMAP with HINST_COMMCTRL): the file and edit
// strip, the view strip and the history strip, drawn in code as 16 × 16 pixel art in a palette
// of the classic sixteen colours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

constexpr int kStandardImageSize = 16;

// One picture: 16 rows of 16 palette letters ('.' is transparent).
struct PixelArt {
  const char* rows[kStandardImageSize];
};

extern const PixelArt kStdArt[];
extern const int kStdArtCount;
extern const PixelArt kViewArt[];
extern const int kViewArtCount;
extern const PixelArt kHistArt[];
extern const int kHistArtCount;

// A strip of pictures side by side: `count` × 16 pixels wide, 16 high, BGRX rows from the top.
struct StandardStrip {
  int count = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;
};

// `count` pictures of pixel art side by side, in the standard palette. Programs draw their own
// toolbar pictures this way too, for the resource table (resources.h).
StandardStrip MakeStrip(const PixelArt* art, int count);

// The strip for IDB_STD_SMALL_COLOR, IDB_VIEW_SMALL_COLOR or IDB_HIST_SMALL_COLOR; nullptr for
// any other id.
const StandardStrip* StandardImages(UINT_PTR id);

}  // namespace platform::controls
