// Drives a pop-up menu from inside its own tracking loop: TrackPopupMenu is called with a timer
// running, and each tick that finds the menu on screen runs the next step, so that a step sees
// the effects of the input the step before it injected (timers fire only when nothing else is
// waiting). When the steps have run out and the menu is still open long after, Escape ends
// it, so that a failing test fails instead of hanging.
#pragma once

#include <functional>
#include <vector>

#include "platform/api.h"

namespace controls_test {

using MenuStep = std::function<void(HWND menu_window)>;

// Tracks `menu` at screen point `at` for `owner` with `flags`, running `steps` on the way;
// returns what TrackPopupMenu returned.
BOOL TrackWithSteps(HMENU menu, POINT at, HWND owner, UINT flags, std::vector<MenuStep> steps);

// Runs `steps` in the menu that something else opens (a control's context menu): `open` is
// called (it injects input and pumps), and the steps run in whatever menu window appears
// meanwhile. `reference` is any window of the test.
void WithOpenedMenu(HWND reference, const std::function<void()>& open, std::vector<MenuStep> steps);

// The shown menu's handle and the screen centre of its item at `position`.
HMENU MenuOf(HWND menu_window);
POINT ItemCentre(HWND menu_window, int position);

}  // namespace controls_test
