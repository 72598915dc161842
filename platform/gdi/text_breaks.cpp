#include "platform/gdi/text_breaks.h"

#include <pango/pango.h>

#include "platform/gdi/text_shaper.h"
#include "platform/gdi/text_source.h"

namespace platform::gdi {
namespace {

// Scripts written without spaces between words wrap between their characters (or, for the
// scripts of South-East Asia, between the words Pango finds); the others wrap only after
// blanks, as DrawTextA always did, and not after hyphens or slashes inside a file name.
bool WrapsInsideWords(gunichar c) {
  switch (g_unichar_break_type(c)) {
    case G_UNICODE_BREAK_IDEOGRAPHIC:
    case G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER:
    case G_UNICODE_BREAK_HANGUL_L_JAMO:
    case G_UNICODE_BREAK_HANGUL_V_JAMO:
    case G_UNICODE_BREAK_HANGUL_T_JAMO:
    case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
    case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE:
    case G_UNICODE_BREAK_COMPLEX_CONTEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

TextBreaks BreaksOf(std::string_view clean) {
  const std::size_t n = clean.size();
  TextBreaks breaks;
  breaks.cursor.assign(n + 1, false);
  breaks.erase_character_before.assign(n + 1, false);
  breaks.wrap.assign(n + 1, false);
  breaks.blank.assign(n + 1, false);
  const auto chars = static_cast<std::size_t>(g_utf8_strlen(clean.data(), static_cast<gssize>(n)));
  std::vector<PangoLogAttr> attrs(chars + 1);
  {
    std::lock_guard lock(PangoMutex());
    pango_get_log_attrs(clean.data(), static_cast<int>(n), -1, pango_language_from_string("en"),
                        attrs.data(), static_cast<int>(attrs.size()));
  }
  std::size_t offset = 0, previous_offset = 0;
  gunichar previous = 0;
  for (std::size_t i = 0; i <= chars; ++i) {
    const PangoLogAttr& a = attrs[i];
    const gunichar c = i < chars ? g_utf8_get_char(clean.data() + offset) : 0;
    breaks.cursor[offset] = a.is_cursor_position;
    breaks.erase_character_before[offset] = a.backspace_deletes_character;
    breaks.blank[offset] = i < chars && a.is_white;
    if (i > 0 && i < chars && a.is_line_break) {
      breaks.wrap[offset] =
          breaks.blank[previous_offset] || WrapsInsideWords(previous) || WrapsInsideWords(c);
    }
    previous_offset = offset;
    previous = c;
    if (i < chars) {
      offset = static_cast<std::size_t>(g_utf8_next_char(clean.data() + offset) - clean.data());
    }
  }
  return breaks;
}

TextBreaks CursorStopsOf(std::string_view bytes) {
  const CleanText clean = CleanUtf8(bytes);
  const TextBreaks inner = BreaksOf(clean.text);
  TextBreaks out;
  out.cursor.assign(bytes.size() + 1, false);
  out.erase_character_before.assign(bytes.size() + 1, false);
  out.wrap.assign(bytes.size() + 1, false);
  out.blank.assign(bytes.size() + 1, false);
  // Every byte of a replaced character maps to its start, so the first of them decides.
  for (std::size_t k = clean.text.size() + 1; k-- > 0;) {
    const std::size_t s = clean.source[k];
    out.cursor[s] = inner.cursor[k];
    out.erase_character_before[s] = inner.erase_character_before[k];
    out.wrap[s] = inner.wrap[k];
    out.blank[s] = inner.blank[k];
  }
  return out;
}

}  // namespace platform::gdi
