// One font face at one pixel size, ready to render: its metrics and a cache of rendered glyphs,
// looked up by the face's glyph index (text layout decides which glyphs a text needs).
// FreeType stays inside font_instance.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

// A rendered glyph: 8-bit coverage, placed relative to the pen position on the baseline.
struct Glyph {
  int advance = 0;  // whole pixels to the next pen position
  int left = 0;     // from the pen position to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width × height, rows from the top
};

struct FontMetrics {
  int ascent = 0;   // baseline below the cell's top
  int descent = 0;  // cell's bottom below the baseline
  int height = 0;   // ascent + descent: the text cell
  int internal_leading = 0;
  int external_leading = 0;
  int average_width = 0;
  int max_width = 0;
  int underline_offset = 1;  // below the baseline
  int underline_thickness = 1;
  int strikeout_offset = 0;  // above the baseline
};

// What identifies an instance: the file, the size and the synthesis the matcher asked for.
struct FontKey {
  std::string path;
  int index = 0;
  int size = 12;        // pixels; em size, or cell height when `cell_size`
  bool cell_size = false;
  bool embolden = false;
  bool slant = false;
  auto operator<=>(const FontKey&) const = default;
};

// Instances are shared and live for the whole process; every member is safe to call from any
// thread (a lock guards the FreeType face, which is not).
class FontInstance {
 public:
  // nullptr when the file cannot be loaded.
  static std::shared_ptr<FontInstance> Get(const FontKey& key);

  ~FontInstance();
  const FontMetrics& Metrics() const { return metrics_; }
  // The em square in whole pixels, the size text layout asks for.
  int EmPixels() const { return em_pixels_; }
  // The glyph with the face's index `index` (0 is the face's "missing character" box); an
  // index the face lacks gives an empty glyph. The glyph stays valid for the life of the
  // instance.
  const Glyph& GlyphAt(unsigned index);

  struct Impl;
  explicit FontInstance(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
  FontMetrics metrics_;
  int em_pixels_ = 0;
};

}  // namespace platform::gdi
