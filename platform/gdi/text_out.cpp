// Single-line text: TextOutA, ExtTextOutA, GetTextExtentPoint32A and GetTextMetricsA.
#include <string_view>

#include "platform/gdi/spans.h"
#include "platform/gdi/text_setup.h"
#include "platform/gdi/text_source.h"

using namespace platform::gdi;

namespace {

// The view carries the length, so the text needs no terminating zero. Null is replaced by an empty
// string, which the callers let through only with a length of 0.
std::shared_ptr<const ShapedLine> Shape(const TextSetup& setup, LPCSTR text, int length) {
  return ShapeLine(setup.face, CleanUtf8(std::string_view(text ? text : "", length)).text);
}

}  // namespace

// The text's cell has its top-left corner at (x, y), as with the platform's default alignment.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  // A negative length survives the trip through UINT: it turns negative again in ExtTextOutA and
  // is refused there.
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* spacing) {
  const int count = static_cast<int>(length);
  if (spacing || count < 0 || (count > 0 && !text)) return FALSE;
  if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rect) return FALSE;
  auto setup = TextSetupOf(dc);
  if (!setup) return FALSE;
  // Shaping comes before the target lock, so the target is not held while the line is laid out.
  const std::shared_ptr<const ShapedLine> line = Shape(*setup, text, count);
  const DrawTarget target = setup->context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  // With no pixels to draw on, the call still succeeds.
  if (!canvas.top) return TRUE;
  const TextStyle style = setup->Style();
  // Fills the whole rectangle whatever the background mode, and before the text, which would
  // otherwise be covered.
  if (options & ETO_OPAQUE) {
    const RECT box = canvas.Clipped(*rect);
    FillCanvasRect(canvas, box, style.background_pixel);
    target.Changed(box);
  }
  // The rectangle limits the text only with ETO_CLIPPED; with ETO_OPAQUE alone the text may run
  // past the filled box.
  target.Changed(DrawLine(canvas, setup->font->Metrics(), *line, x, y, style,
                          (options & ETO_CLIPPED) ? rect : nullptr));
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  if (!size || length < 0 || (length > 0 && !text)) return FALSE;
  auto setup = TextSetupOf(dc);
  if (!setup) return FALSE;
  size->cx = Shape(*setup, text, length)->Width();
  // The height comes from the selected font, not from the characters, so empty text has the full
  // line height too.
  size->cy = setup->font->Metrics().height;
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (!metrics) return FALSE;
  auto setup = TextSetupOf(dc);
  if (!setup) return FALSE;
  const FontMetrics& m = setup->font->Metrics();
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internal_leading;
  metrics->tmExternalLeading = m.external_leading;
  metrics->tmAveCharWidth = m.average_width;
  metrics->tmMaxCharWidth = m.max_width;
  // A logical weight of 0 leaves the choice open and is reported as FW_NORMAL.
  metrics->tmWeight = setup->logical.lfWeight > 0 ? setup->logical.lfWeight : FW_NORMAL;
  return TRUE;
}
