// Pop-up menus under the platform's names: a menu is built item by item (CreatePopupMenu,
// AppendMenuA), shown at a point and tracked until the user chooses or dismisses it
// (TrackPopupMenu), then destroyed (DestroyMenu). Items are strings, separators, and greyed
// strings that cannot be chosen; "&" in a string marks its mnemonic letter. While a menu is
// tracked the caller's thread keeps handling its other messages, as in any modal loop.
#pragma once

#include "platform/types.h"

// Item flags for AppendMenuA and answers of GetMenuState.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu flags. The menu's top-left corner goes at the point given (moved to stay on the
// screen); either mouse button chooses an item.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Sent to the window of a menu on screen: answers the menu's handle.
constexpr UINT MN_GETHMENU = 0x01E1;

// The class of the window a tracked menu is shown in.
inline constexpr const char* WC_POPUPMENUA = "#32768";

HMENU CreatePopupMenu();
// `id` is the command the item reports; `text` is ignored for a separator. FALSE for an
// unknown menu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL DestroyMenu(HMENU menu);
// -1 for an unknown menu.
int GetMenuItemCount(HMENU menu);
// The item's MF_GRAYED, MF_DISABLED and MF_SEPARATOR flags, the item found by command
// (MF_BYCOMMAND) or by position (MF_BYPOSITION); (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Where item `position` lies on screen while the menu is shown; FALSE when it is not shown.
// `owner` is not needed to find a pop-up menu and may be nullptr.
BOOL GetMenuItemRect(HWND owner, HMENU menu, UINT position, LPRECT rect);

// Shows `menu` at screen point (x, y) and waits until an item is chosen or the menu is
// dismissed (Escape, a click elsewhere, the owner gone). With TPM_RETURNCMD the answer is the
// chosen item's command, 0 for none; otherwise the answer is TRUE when the menu was shown and a
// choice is posted to `owner` as WM_COMMAND (not with TPM_NONOTIFY). `reserved` and `rect` are
// ignored, as the platform does.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
