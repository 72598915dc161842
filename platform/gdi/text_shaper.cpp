#include "platform/gdi/text_shaper.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/gdi/lru_cache.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::gdi {

struct ShapedLine::Layout {
  PangoLayout* layout = nullptr;
  ~Layout() {
    std::lock_guard lock(PangoMutex());
    g_object_unref(layout);
  }
};

namespace {

// Its missing-character box stands in for characters of colour fonts.
constexpr const char* kBoxFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The faces tried, in this order, for what the logical font's face lacks; the same on every
// machine that installed scripts/packages.txt. DejaVu Sans itself covers Latin, Greek, Cyrillic
// and Arabic; fontconfig's own order decides for scripts none of these cover.
std::string PinnedFallbacks() {
  // Han characters differ in shape between the CJK locales; the Simplified Chinese forms are
  // the default.
  const char* cjk = "Noto Sans CJK SC";
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = std::getenv(name);
    if (locale && *locale) break;
  }
  const std::string lang = locale ? locale : "";
  if (lang.rfind("ja", 0) == 0) cjk = "Noto Sans CJK JP";
  if (lang.rfind("ko", 0) == 0) cjk = "Noto Sans CJK KR";
  if (lang.rfind("zh_TW", 0) == 0) cjk = "Noto Sans CJK TC";
  if (lang.rfind("zh_HK", 0) == 0) cjk = "Noto Sans CJK HK";
  return std::string(",Noto Sans Devanagari UI,") + cjk + ",Noto Sans Arabic UI";
}

// Rendering options as the glyph renderer uses them (font_instance.cpp), whatever the user's
// fontconfig files say, so that Pango's metrics belong to the same glyphs.
void PinRendering(FcPattern* pattern, gpointer) {
  FcPatternDel(pattern, FC_HINTING);
  FcPatternAddBool(pattern, FC_HINTING, FcTrue);
  FcPatternDel(pattern, FC_HINT_STYLE);
  FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
  FcPatternDel(pattern, FC_ANTIALIAS);
  FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
}

// How our renderer draws the glyphs of one Pango font: the face instance, or for a colour
// font (emoji bitmaps, which the renderer does not draw) the missing-character box of a face
// that has one, so that such characters never show as blanks.
struct FontRendering {
  std::shared_ptr<FontInstance> instance;
  bool boxes_only = false;
};

// The process's one font map and context, and what is cached around them. Guarded by
// PangoMutex().
struct Engine {
  PangoContext* context = nullptr;
  std::string fallbacks;
  // The attributes every line of a face is laid out with, by FaceKey().
  std::unordered_map<std::string, PangoAttrList*> attributes;
  // Each Pango font met so far; the font is kept referenced so that its address stays its own.
  std::unordered_map<PangoFont*, FontRendering> fonts;
  LruCache<std::shared_ptr<const ShapedLine>> lines{8u << 20};
};

Engine* MakeEngine() {
#if defined(__SANITIZE_ADDRESS__)
  // fontconfig's configuration parser loses a few hundred bytes once per process; see
  // font_matcher.cpp.
  __lsan_disable();
#endif
  FcInit();
  auto* engine = new Engine;
  PangoFontMap* map = pango_ft2_font_map_new();
  pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), PinRendering, nullptr, nullptr);
  engine->context = pango_font_map_create_context(map);
  g_object_unref(map);
  pango_context_set_base_dir(engine->context, PANGO_DIRECTION_LTR);
  pango_context_set_language(engine->context, pango_language_from_string("en"));
  engine->fallbacks = PinnedFallbacks();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return engine;
}

// Never destroyed: threads may still draw text while the process exits.
Engine& TheEngine() {
  static Engine* engine = MakeEngine();
  return *engine;
}

std::string FaceKey(const FaceRequest& face) {
  return face.family + '\x1F' + std::to_string(face.em_pixels * 4 + face.bold * 2 + face.italic);
}

// The face first, then the pinned fallbacks, at the face's size; and neither kerning nor the
// optional ligatures, so that Latin text keeps the glyphs and advances it always had (DejaVu
// Sans would join "fi" and move letter pairs by a pixel here and there). Scripts that need
// their ligatures (Arabic lam-alef, Indic conjuncts) get them through required features.
PangoAttrList* AttributesOf(Engine& engine, const FaceRequest& face) {
  PangoAttrList*& list = engine.attributes[FaceKey(face)];
  if (list) return list;
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, (face.family + engine.fallbacks).c_str());
  pango_font_description_set_weight(description, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description, face.em_pixels * PANGO_SCALE);
  list = pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_font_desc_new(description));
  pango_attr_list_insert(list, pango_attr_font_features_new("kern 0, liga 0"));
  pango_font_description_free(description);
  return list;
}

std::shared_ptr<FontInstance> InstanceFromPattern(FcPattern* pattern, const FaceRequest& face) {
  FontKey key;
  FcChar8* file = nullptr;
  double pixels = face.em_pixels;
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
  key.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(pattern, FC_INDEX, 0, &key.index);
  FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixels);
  FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
  key.size = std::max(1, static_cast<int>(std::lround(pixels)));
  key.embolden = face.bold && weight < FC_WEIGHT_DEMIBOLD;
  key.slant = face.italic && slant == FC_SLANT_ROMAN;
  return FontInstance::Get(key);
}

const FontRendering& RenderingOf(Engine& engine, PangoFont* font, const FaceRequest& face) {
  auto it = engine.fonts.find(font);
  if (it != engine.fonts.end()) return it->second;
  FontRendering rendering;
  FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
  FcBool colour = FcFalse;
  if (FcPatternGetBool(pattern, FC_COLOR, 0, &colour) == FcResultMatch && colour) {
    rendering.boxes_only = true;
    rendering.instance = FontInstance::Get(FontKey{kBoxFace, 0, face.em_pixels, false, false, false});
  } else {
    rendering.instance = InstanceFromPattern(pattern, face);
  }
  g_object_ref(font);
  return engine.fonts.emplace(font, rendering).first->second;
}

PangoLayout* NewLayout(Engine& engine, const FaceRequest& face, std::string_view text,
                       int tab_width) {
  PangoLayout* layout = pango_layout_new(engine.context);
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_attributes(layout, AttributesOf(engine, face));
  if (tab_width > 0) {
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, tab_width);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// Appends the glyphs of one run at pen position `x` (Pango units) with our rendered glyph of
// each, and returns the pen position after them. Pango positions glyphs at whole pixels (the
// context rounds them), so the pixel positions are exact.
int PlaceRun(Engine& engine, PangoFont* font, const PangoGlyphString* glyphs, int x,
             const FaceRequest& face, std::vector<PlacedGlyph>* placed) {
  const FontRendering& rendering = RenderingOf(engine, font, face);
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& info = glyphs->glyphs[i];
    const int here = x;
    x += info.geometry.width;
    if (!rendering.instance || info.glyph == PANGO_GLYPH_EMPTY ||
        info.glyph == PANGO_GLYPH_INVALID_INPUT) {
      continue;
    }
    PlacedGlyph out;
    out.x = PANGO_PIXELS(here + info.geometry.x_offset);
    out.y = PANGO_PIXELS(info.geometry.y_offset);
    if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || rendering.boxes_only) {
      // A character no installed font has: a missing-character box, in the middle of the room
      // Pango gave it.
      out.glyph = &rendering.instance->GlyphAt(0);
      out.x += (PANGO_PIXELS(info.geometry.width) - out.glyph->advance) / 2;
    } else {
      out.glyph = &rendering.instance->GlyphAt(info.glyph);
    }
    placed->push_back(out);
  }
  return x;
}

// Tab stops need a layout; every other line is itemized and shaped directly, which costs half
// as much (a folder of names is measured line by line).
int PlaceLine(Engine& engine, const FaceRequest& face, std::string_view text, int tab_width,
              std::vector<PlacedGlyph>* placed, std::unique_ptr<ShapedLine::Layout>* layout) {
  int x = 0;
  if (tab_width > 0) {
    *layout = std::make_unique<ShapedLine::Layout>();
    (*layout)->layout = NewLayout(engine, face, text, tab_width);
    PangoLayoutLine* line = pango_layout_get_line_readonly((*layout)->layout, 0);
    for (GSList* node = line->runs; node; node = node->next) {
      const auto* run = static_cast<PangoGlyphItem*>(node->data);
      x = PlaceRun(engine, run->item->analysis.font, run->glyphs, x, face, placed);
    }
    return PANGO_PIXELS(x);
  }
  const int length = static_cast<int>(text.size());
  GList* items = pango_itemize_with_base_dir(engine.context, PANGO_DIRECTION_LTR, text.data(), 0,
                                             length, AttributesOf(engine, face), nullptr);
  GList* visual = pango_reorder_items(items);
  PangoGlyphString* glyphs = pango_glyph_string_new();
  for (GList* node = visual; node; node = node->next) {
    auto* item = static_cast<PangoItem*>(node->data);
    pango_shape_with_flags(text.data() + item->offset, item->length, text.data(), length,
                           &item->analysis, glyphs, PANGO_SHAPE_ROUND_POSITIONS);
    x = PlaceRun(engine, item->analysis.font, glyphs, x, face, placed);
  }
  pango_glyph_string_free(glyphs);
  g_list_free(visual);
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  return PANGO_PIXELS(x);
}

std::string CacheKey(const FaceRequest& face, std::string_view text, int tab_width) {
  std::string key = FaceKey(face);
  key += '/';
  key += std::to_string(tab_width);
  key += '\x1F';
  key.append(text);
  return key;
}

}  // namespace

std::recursive_mutex& PangoMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::shared_ptr<const ShapedLine> ShapeLine(const FaceRequest& face, std::string_view clean,
                                            int tab_width) {
  std::lock_guard lock(PangoMutex());
  Engine& engine = TheEngine();
  const std::string key = CacheKey(face, clean, tab_width);
  if (const auto* hit = engine.lines.Find(key)) return *hit;
  std::vector<PlacedGlyph> glyphs;
  std::unique_ptr<ShapedLine::Layout> layout;
  const int width = PlaceLine(engine, face, clean, tab_width, &glyphs, &layout);
  // What a line costs to keep: its key, its text and its glyphs, and a layout of about a
  // hundred bytes a character once a caret is put into it.
  const std::size_t cost = 256 + 2 * key.size() + glyphs.size() * sizeof(PlacedGlyph) + clean.size() * 100;
  auto shaped = std::make_shared<const ShapedLine>(std::move(glyphs), width, face,
                                                   std::string(clean), tab_width, std::move(layout));
  engine.lines.Insert(key, shaped, cost);
  return shaped;
}

ShapedLine::ShapedLine(std::vector<PlacedGlyph> glyphs, int width, FaceRequest face,
                       std::string text, int tab_width, std::unique_ptr<Layout> layout)
    : glyphs_(std::move(glyphs)),
      width_(width),
      face_(std::move(face)),
      text_(std::move(text)),
      tab_width_(tab_width),
      layout_(std::move(layout)) {}

ShapedLine::~ShapedLine() = default;

const ShapedLine::Layout& ShapedLine::LaidOut() const {
  if (!layout_) {
    layout_ = std::make_unique<Layout>();
    layout_->layout = NewLayout(TheEngine(), face_, text_, tab_width_);
  }
  return *layout_;
}

int ShapedLine::CaretX(std::size_t offset) const {
  std::lock_guard lock(PangoMutex());
  PangoRectangle strong{};
  pango_layout_get_cursor_pos(LaidOut().layout, static_cast<int>(std::min(offset, text_.size())),
                              &strong, nullptr);
  return PANGO_PIXELS(strong.x);
}

std::size_t ShapedLine::OffsetAt(int x) const {
  std::lock_guard lock(PangoMutex());
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(LaidOut().layout, x * PANGO_SCALE, 0, &index, &trailing);
  // `trailing` counts the characters of the grapheme when x is in its trailing half.
  const char* text = pango_layout_get_text(LaidOut().layout);
  const char* at = text + index;
  for (int k = 0; k < trailing && *at; ++k) at = g_utf8_next_char(at);
  return static_cast<std::size_t>(at - text);
}

std::vector<std::pair<int, int>> ShapedLine::Spans(std::size_t from, std::size_t to) const {
  std::vector<std::pair<int, int>> spans;
  if (from >= to) return spans;
  std::lock_guard lock(PangoMutex());
  int* ranges = nullptr;
  int count = 0;
  pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(LaidOut().layout, 0),
                                 static_cast<int>(from), static_cast<int>(std::min(to, text_.size())),
                                 &ranges, &count);
  for (int i = 0; i < count; ++i) {
    const int left = PANGO_PIXELS(ranges[2 * i]);
    const int right = PANGO_PIXELS(ranges[2 * i + 1]);
    if (right <= left) continue;
    // Runs of one direction that touch make one span.
    if (!spans.empty() && spans.back().second == left) spans.back().second = right;
    else spans.emplace_back(left, right);
  }
  g_free(ranges);
  return spans;
}

}  // namespace platform::gdi
