// The "Static" class: text labels aligned left, centred or right (SS_LEFT, SS_CENTER, SS_RIGHT,
// wrapped at words; SS_SIMPLE and SS_LEFTNOWORDWRAP on one line) with "&" shown as an
// underline, and picture panes (SS_BITMAP) that paint nothing of their own, so that whatever
// their owner draws into them stays.
#pragma once

#include "platform/types.h"

namespace platform::controls {

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform::controls
