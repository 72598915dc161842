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

// Colour fonts (emoji) hold bitmaps that the glyph renderer does not draw; left in, they would
// win the fallback for their characters and show as blanks. Without them those characters take
// another font or show the missing-character box.
constexpr const char* kFontRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont><rejectfont><pattern>
    <patelt name="color"><bool>true</bool></patelt>
  </pattern></rejectfont></selectfont>
</fontconfig>)";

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

// The process's one font map and context, and what is cached around them. Guarded by
// PangoMutex().
struct Engine {
  PangoContext* context = nullptr;
  std::string fallbacks;
  PangoAttrList* attributes = nullptr;
  // Our face instance of each Pango font met so far; the font is kept referenced so that its
  // address stays its own.
  std::unordered_map<PangoFont*, std::shared_ptr<FontInstance>> instances;
  LruCache<std::shared_ptr<const ShapedLine>> lines{16u << 20};
};

Engine* MakeEngine() {
#if defined(__SANITIZE_ADDRESS__)
  // fontconfig's configuration parser loses a few hundred bytes once per process; see
  // font_matcher.cpp.
  __lsan_disable();
#endif
  auto* engine = new Engine;
  FcConfig* config = FcInitLoadConfig();
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue);
  FcConfigBuildFonts(config);
  PangoFontMap* map = pango_ft2_font_map_new();
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  FcConfigDestroy(config);
  pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), PinRendering, nullptr, nullptr);
  engine->context = pango_font_map_create_context(map);
  g_object_unref(map);
  pango_context_set_base_dir(engine->context, PANGO_DIRECTION_LTR);
  pango_context_set_language(engine->context, pango_language_from_string("en"));
  engine->fallbacks = PinnedFallbacks();
  // Latin text keeps the advances it always had: DejaVu Sans's kerning would move letter
  // pairs by a pixel here and there.
  engine->attributes = pango_attr_list_new();
  pango_attr_list_insert(engine->attributes, pango_attr_font_features_new("kern 0"));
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

std::shared_ptr<FontInstance> InstanceOf(Engine& engine, PangoFont* font, const FaceRequest& face) {
  auto it = engine.instances.find(font);
  if (it != engine.instances.end()) return it->second;
  FontKey key;
  FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
  FcChar8* file = nullptr;
  double pixels = face.em_pixels;
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch && file) {
    key.path = reinterpret_cast<const char*>(file);
  }
  FcPatternGetInteger(pattern, FC_INDEX, 0, &key.index);
  FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixels);
  FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
  key.size = std::max(1, static_cast<int>(std::lround(pixels)));
  key.embolden = face.bold && weight < FC_WEIGHT_DEMIBOLD;
  key.slant = face.italic && slant == FC_SLANT_ROMAN;
  std::shared_ptr<FontInstance> instance = key.path.empty() ? nullptr : FontInstance::Get(key);
  g_object_ref(font);
  engine.instances.emplace(font, instance);
  return instance;
}

PangoLayout* NewLayout(Engine& engine, const FaceRequest& face, std::string_view text,
                       int tab_width) {
  PangoLayout* layout = pango_layout_new(engine.context);
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_attributes(layout, engine.attributes);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, (face.family + engine.fallbacks).c_str());
  pango_font_description_set_weight(description, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description, face.em_pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  if (tab_width > 0) {
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, tab_width);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// The glyphs of the layout's one line, left to right, with our rendered glyph of each. Pango
// positions glyphs at whole pixels (the context rounds them), so the pixel positions are exact.
std::vector<PlacedGlyph> PlaceGlyphs(Engine& engine, PangoLayoutLine* line, const FaceRequest& face) {
  std::vector<PlacedGlyph> placed;
  int x = 0;
  for (GSList* node = line->runs; node; node = node->next) {
    const auto* run = static_cast<PangoGlyphItem*>(node->data);
    const std::shared_ptr<FontInstance> instance = InstanceOf(engine, run->item->analysis.font, face);
    const PangoGlyphString* glyphs = run->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& info = glyphs->glyphs[i];
      const int here = x;
      x += info.geometry.width;
      if (!instance || info.glyph == PANGO_GLYPH_EMPTY || info.glyph == PANGO_GLYPH_INVALID_INPUT) {
        continue;
      }
      PlacedGlyph out;
      out.x = PANGO_PIXELS(here + info.geometry.x_offset);
      out.y = PANGO_PIXELS(info.geometry.y_offset);
      if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
        // A character no installed font has: the face's missing-character box, in the middle
        // of the room Pango gave it.
        out.glyph = &instance->GlyphAt(0);
        out.x += (PANGO_PIXELS(info.geometry.width) - out.glyph->advance) / 2;
      } else {
        out.glyph = &instance->GlyphAt(info.glyph);
      }
      placed.push_back(out);
    }
  }
  return placed;
}

std::string CacheKey(const FaceRequest& face, std::string_view text, int tab_width) {
  std::string key = face.family;
  key += '\x1F';
  key += std::to_string(face.em_pixels * 4 + face.bold * 2 + face.italic);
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
  auto layout = std::make_unique<ShapedLine::Layout>();
  layout->layout = NewLayout(engine, face, clean, tab_width);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout->layout, 0);
  PangoRectangle logical{};
  pango_layout_line_get_extents(line, nullptr, &logical);
  std::vector<PlacedGlyph> glyphs = PlaceGlyphs(engine, line, face);
  // What a line costs to keep: its glyphs, and Pango's layout of about a hundred bytes a
  // character besides.
  const std::size_t cost = 512 + key.size() + glyphs.size() * sizeof(PlacedGlyph) + clean.size() * 100;
  auto shaped = std::make_shared<const ShapedLine>(std::move(glyphs), PANGO_PIXELS(logical.width),
                                                   clean.size(), std::move(layout));
  engine.lines.Insert(key, shaped, cost);
  return shaped;
}

ShapedLine::ShapedLine(std::vector<PlacedGlyph> glyphs, int width, std::size_t length,
                       std::unique_ptr<Layout> layout)
    : glyphs_(std::move(glyphs)), width_(width), length_(length), layout_(std::move(layout)) {}

ShapedLine::~ShapedLine() = default;

int ShapedLine::CaretX(std::size_t offset) const {
  std::lock_guard lock(PangoMutex());
  PangoRectangle strong{};
  pango_layout_get_cursor_pos(layout_->layout, static_cast<int>(std::min(offset, length_)), &strong,
                              nullptr);
  return PANGO_PIXELS(strong.x);
}

std::size_t ShapedLine::OffsetAt(int x) const {
  std::lock_guard lock(PangoMutex());
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout_->layout, x * PANGO_SCALE, 0, &index, &trailing);
  // `trailing` counts the characters of the grapheme when x is in its trailing half.
  const char* text = pango_layout_get_text(layout_->layout);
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
  pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(layout_->layout, 0),
                                 static_cast<int>(from), static_cast<int>(std::min(to, length_)),
                                 &ranges, &count);
  for (int i = 0; i < count; ++i) {
    const int left = PANGO_PIXELS(ranges[2 * i]);
    const int right = PANGO_PIXELS(ranges[2 * i + 1]);
    if (right > left) spans.emplace_back(left, right);
  }
  g_free(ranges);
  return spans;
}

}  // namespace platform::gdi
