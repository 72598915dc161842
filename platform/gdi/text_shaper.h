// Text layout: one line of clean UTF-8 (see text_source.h) shaped in a font with Pango, which
// brings per-character font fallback through fontconfig, HarfBuzz shaping and the Unicode
// bidirectional algorithm. Every call that measures or draws text goes through ShapeLine, so an
// extent is always the width of what is drawn. Shaped lines are cached by font and text; the
// glyphs they point at are rendered once per face and size (font_instance.h). Pango stays inside
// text_shaper.cpp, shaped_line.cpp and text_breaks.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/font_instance.h"

namespace platform::gdi {

// What layout asks fontconfig for: the logical font's face first, then the faces pinned for
// the scripts it lacks.
struct FaceRequest {
  std::string family = "DejaVu Sans";
  bool bold = false;
  bool italic = false;
  int em_pixels = 12;
};

// A glyph at its place: x from the line's start, y below the baseline (marks sit above it with
// a negative y).
struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  int x = 0;
  int y = 0;
};

// One shaped line: glyphs in visual order at whole-pixel positions, its width, and the caret
// geometry of its text. Offsets are byte offsets into the clean text it was shaped from; caret
// offsets are expected at cursor stops (text_breaks.h). Safe to share between threads.
class ShapedLine {
 public:
  struct Layout;  // the Pango layout the caret questions are answered from
  ShapedLine(std::vector<PlacedGlyph> glyphs, int width, FaceRequest face, std::string text,
             int tab_width, std::unique_ptr<Layout> layout);
  ~ShapedLine();
  ShapedLine(const ShapedLine&) = delete;
  ShapedLine& operator=(const ShapedLine&) = delete;

  const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
  int Width() const { return width_; }
  std::size_t Length() const { return text_.size(); }

  // Where the caret stands for `offset` (where typed text would appear).
  int CaretX(std::size_t offset) const;
  // The cursor stop nearest to `x`: the grapheme under x, before or after it by which half x
  // falls in; left of the line its start, right of it its end (the line reads left to right,
  // whatever its words do).
  std::size_t OffsetAt(int x) const;
  // The spans [left, right) that text [from, to) covers on screen, left to right: one for
  // text of one direction, several where directions mix.
  std::vector<std::pair<int, int>> Spans(std::size_t from, std::size_t to) const;

 private:
  // Lines are measured and drawn far more often than a caret is put into them, so the layout
  // is made on the first caret question. PangoMutex() held.
  const Layout& LaidOut() const;

  std::vector<PlacedGlyph> glyphs_;
  int width_ = 0;
  FaceRequest face_;
  std::string text_;
  int tab_width_ = 0;
  mutable std::unique_ptr<Layout> layout_;  // guarded by PangoMutex()
};

// Pango objects are not safe to share between threads; every Pango call of the layer is made
// with this lock held.
std::recursive_mutex& PangoMutex();

// `tab_width` > 0 puts tab stops at every multiple of it; text for lines without tab stops
// holds no tabs. Never null.
std::shared_ptr<const ShapedLine> ShapeLine(const FaceRequest& face, std::string_view clean,
                                            int tab_width = 0);

}  // namespace platform::gdi
