// Single-line text: TextOutA, GetTextExtentPoint32A and GetTextMetricsA.
#include <string_view>

#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_setup.h"

using namespace platform::gdi;

// The text's cell has its top-left corner at (x, y), as with the platform's default alignment.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  if (length < 0 || (length > 0 && !text)) return FALSE;
  auto setup = TextSetupOf(dc);
  if (!setup) return FALSE;
  const GlyphRun run =
      LayOut(*setup->font, DecodeUtf8(std::string_view(text ? text : "", length)));
  const DrawTarget target = setup->context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  if (!canvas.top) return TRUE;
  target.Changed(DrawRun(canvas, setup->font->Metrics(), run, x, y, setup->Style(), nullptr));
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  if (!size || length < 0 || (length > 0 && !text)) return FALSE;
  auto setup = TextSetupOf(dc);
  if (!setup) return FALSE;
  const GlyphRun run =
      LayOut(*setup->font, DecodeUtf8(std::string_view(text ? text : "", length)));
  size->cx = run.width;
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
  metrics->tmWeight = setup->logical.lfWeight > 0 ? setup->logical.lfWeight : FW_NORMAL;
  return TRUE;
}
