// The layer's side of pop-up menus: the items a menu handle holds, which window shows a menu
// while it is tracked, and the choices the keyboard makes among items (which item the arrows
// move to, which one a mnemonic names). The choice rules are free of windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

// One entry of a pop-up menu.
struct MenuItem {
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
  std::string text;

  bool IsSeparator() const;
  // A string that is neither greyed nor disabled.
  bool IsChoosable() const;
};

// A copy of the items of a menu made by CreatePopupMenu; nothing for an unknown handle.
std::optional<std::vector<MenuItem>> MenuItemsOf(HMENU menu);
// Records the window a tracked menu is shown in (nullptr when it closes), for GetMenuItemRect.
void SetMenuWindow(HMENU menu, HWND window);
HWND MenuWindowOf(HMENU menu);

// The choosable item after `from` (forward) or before it, wrapping round; -1 when no item can be
// chosen. `from` may be -1 (nothing highlighted): forward then finds the first, backward the last.
enum class Direction { Forward, Backward };
int NextChoosable(const std::vector<MenuItem>& items, int from, Direction direction);
// The item whose "&" letter is `typed` (any case), searched after `from` and wrapping round, so
// that repeating a letter that several items share walks through them; -1 when none. Greyed
// items never match.
int ItemWithMnemonic(const std::vector<MenuItem>& items, char32_t typed, int from);
// Whether more than one choosable item has that mnemonic.
bool MnemonicIsShared(const std::vector<MenuItem>& items, char32_t typed);

}  // namespace platform::controls
