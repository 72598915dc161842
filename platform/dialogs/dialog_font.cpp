// The font dialogs use and the base units it gives.
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/gdi/gdi.h"

namespace platform::dialogs {

HFONT DialogFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE BaseUnitsOf(HFONT font) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : DialogFont());
  SIZE alphabet{};
  GetTextExtentPoint32A(dc, kAlphabet, 52, &alphabet);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  return {AverageWidthFromAlphabet(alphabet.cx), metrics.tmHeight};
}

}  // namespace platform::dialogs
