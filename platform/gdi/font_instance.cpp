/*
 * Opens font faces with FreeType, derives their pixel metrics and renders glyphs to 8-bit coverage
 * on first use. Get looks a key up in a process-wide map and on a miss opens the face and passes
 * it to the constructor, which sets the pixel size and measures the letters. Later requests go
 * through GlyphAt to Render, which fills a cache for each face. The map, the library and each
 * instance have a lock of their own.
 */
#include "platform/gdi/font_instance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

namespace {

// The one FreeType library. Opening and closing faces must not run concurrently on it.
struct Library {
  std::mutex mutex;
  FT_Library library = nullptr;
};

// The static initialiser runs once even with concurrent first callers. The object is never
// deleted, so its mutex outlives every face closed at exit.
Library& FreeType() {
  static Library* lib = [] {
    auto* l = new Library;
    if (FT_Init_FreeType(&l->library) != 0) l->library = nullptr;
    return l;
  }();
  return *lib;
}

int RoundPixels(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

struct FontInstance::Impl {
  std::mutex mutex;  // guards the face and the cache
  FT_Face face = nullptr;
  FontKey key;
  std::unordered_map<unsigned, Glyph> cache;  // nodes stay put, so glyphs can be pointed at

  ~Impl() {
    if (!face) return;
    std::lock_guard lock(FreeType().mutex);
    FT_Done_Face(face);
  }

  // Needs the mutex held, except in the constructor, where no other thread can reach the instance
  // yet.
  const Glyph& Render(unsigned index) {
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    // Stored blank before loading, so an index that is out of range or fails is remembered as an
    // empty glyph and not tried again.
    Glyph& glyph = cache[index];
    if (index >= static_cast<unsigned>(face->num_glyphs)) return glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    // Emboldening also widens the advance, so synthesis comes before the advance is read and the
    // outline rendered.
    if (key.embolden) FT_GlyphSlot_Embolden(slot);
    if (key.slant) FT_GlyphSlot_Oblique(slot);
    // Advances are in 64ths of a pixel and 32 rounds to nearest: 500 gives 532 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
      // The source rows are `pitch` bytes apart, which may differ from the width, while ours are
      // packed.
      std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width,
                  bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch,
                  static_cast<std::size_t>(glyph.width));
    }
    return glyph;
  }
};

FontInstance::FontInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  FT_Face face = impl_->face;
  const FontKey& key = impl_->key;
  // The cell follows the face's Windows metrics when it has them, as the platform's text
  // cells do; the em square fills it less the internal leading.
  double ascender = face->ascender, descender = -face->descender;
  double line_gap = 0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascender = os2->usWinAscent;
      descender = os2->usWinDescent;
    }
  }
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    line_gap = hhea->Line_Gap;
  }
  const double units = face->units_per_EM;
  double em = key.size;
  // For a cell of 20 with 2048 units, ascender 1900 and descender 483, em is 20 * 2048 / 2383 =
  // 17.19. That gives ascent 16, descent 4 and internal leading 3.
  if (key.cell_size) em = key.size * units / (ascender + descender);
  const double scale = em / units;
  em_pixels_ = std::max(1, RoundPixels(em));
  // Must precede the Render calls below, which cache glyphs at this size.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_pixels_));

  FontMetrics& m = metrics_;
  if (key.cell_size) {
    m.height = key.size;
    m.ascent = RoundPixels(ascender * scale);
    // Taken as the remainder, so that rounding cannot make the two parts miss the requested
    // height.
    m.descent = m.height - m.ascent;
  } else {
    m.ascent = RoundPixels(ascender * scale);
    m.descent = RoundPixels(descender * scale);
    m.height = m.ascent + m.descent;
  }
  m.internal_leading = std::max(0, m.height - RoundPixels(em));
  m.external_leading = std::max(0, RoundPixels(line_gap * scale));
  m.max_width = std::max(1, RoundPixels((face->bbox.xMax - face->bbox.xMin) * scale));
  m.underline_offset = std::max(1, RoundPixels(-face->underline_position * scale));
  m.underline_thickness = std::max(1, RoundPixels(face->underline_thickness * scale));
  m.strikeout_offset = std::max(1, m.ascent / 3);
  // The average width of the lower-case letters, the measure dialogs scale their units by.
  int sum = 0;
  // A letter the face lacks maps to glyph 0, so the missing-character box's advance counts for it.
  for (char32_t c = U'a'; c <= U'z'; ++c) sum += impl_->Render(FT_Get_Char_Index(face, c)).advance;
  m.average_width = std::max(1, (sum + 13) / 26);
}

FontInstance::~FontInstance() = default;

std::shared_ptr<FontInstance> FontInstance::Get(const FontKey& key) {
  static std::mutex mutex;
  static auto* instances = new std::map<FontKey, std::shared_ptr<FontInstance>>;
  // Held through loading, so two threads asking for one key share one instance.
  std::lock_guard lock(mutex);
  auto it = instances->find(key);
  if (it != instances->end()) return it->second;

  auto impl = std::make_unique<Impl>();
  impl->key = key;
  {
    // This lock must be released before `impl` can die: ~Impl takes the same non-recursive mutex
    // to close a face that opened but is not scalable.
    Library& lib = FreeType();
    std::lock_guard library_lock(lib.mutex);
    if (!lib.library ||
        FT_New_Face(lib.library, key.path.c_str(), key.index, &impl->face) != 0) {
      impl->face = nullptr;
    }
  }
  std::shared_ptr<FontInstance> instance;
  if (impl->face && FT_IS_SCALABLE(impl->face)) {
    instance = std::make_shared<FontInstance>(std::move(impl));
  }
  // Failures are stored as null too, so a bad file is opened only once.
  instances->emplace(key, instance);
  return instance;
}

const Glyph& FontInstance::GlyphAt(unsigned index) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Render(index);
}

}  // namespace platform::gdi
