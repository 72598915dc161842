/*
 * Carries a control's events and colour questions to its parent with SendMessageA, so each call
 * returns only once the parent has handled it; ParentOf decides for both whether there is a parent
 * to ask.
 */
#include "platform/controls/notify.h"

#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {

namespace {

HWND ParentOf(HWND control) {
  // Only children have a parent to notify; a pop-up's GetParent is its owner.
  if (!(GetWindowLongA(control, GWL_STYLE) & WS_CHILD)) return nullptr;
  return GetParent(control);
}

}  // namespace

void NotifyParent(HWND control, WORD code) {
  HWND parent = ParentOf(control);
  if (!parent) return;
  // The parent finds the identifier in the low word of wparam and the code in the high word.
  const auto id = static_cast<WORD>(GetDlgCtrlID(control));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

HBRUSH AskParentForColors(HWND control, HDC dc, UINT message) {
  const auto wparam = reinterpret_cast<WPARAM>(dc);
  const auto lparam = reinterpret_cast<LPARAM>(control);
  HWND parent = ParentOf(control);
  if (parent) {
    // A null brush counts as no answer and falls through to the default procedure.
    if (auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, wparam, lparam))) {
      return brush;
    }
  }
  return reinterpret_cast<HBRUSH>(DefWindowProcA(control, message, wparam, lparam));
}

HFONT FontOrDefault(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace platform::controls
