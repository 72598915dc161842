// Messages from a control to its parent: WM_COMMAND notifications and the colour questions
// (WM_CTLCOLOR...) that let a parent choose a control's background and text colour.
#pragma once

#include "platform/types.h"

namespace platform::controls {

// Sends WM_COMMAND (identifier, code) with the control's handle to its parent, if it has one.
// The parent may destroy the control while handling it, so callers touch no control state
// afterwards.
void NotifyParent(HWND control, WORD code);

// Asks the parent which brush to paint the control's background with (`message` is one of the
// WM_CTLCOLOR... messages) and lets it set the text colour on `dc`. A parent that does not
// answer gets the default procedure's colours.
HBRUSH AskParentForColors(HWND control, HDC dc, UINT message);

// The font a control draws with: the one given with WM_SETFONT, else the default GUI font.
HFONT FontOrDefault(HFONT font);

}  // namespace platform::controls
