// The menus of the process by handle, behind one lock: CreatePopupMenu, AppendMenuA,
// DestroyMenu and the questions about a menu's items. A handle is a number never reused, so a
// destroyed menu's handle stays unknown rather than naming a newer menu.
#include <map>
#include <mutex>

#include "platform/controls/popup_menu.h"
#include "platform/controls/popup_menu_items.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

struct Menu {
  std::vector<MenuItem> items;
  HWND window = nullptr;  // while tracked
};

struct MenuTable {
  std::mutex mutex;
  std::uintptr_t last = 0;
  std::map<HMENU, Menu> menus;
};

MenuTable& Table() {
  static MenuTable* table = new MenuTable;
  return *table;
}

// The item of `menu` that `item` names by command or by position; nullptr when there is none.
const MenuItem* FindItem(const Menu& menu, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < menu.items.size() ? &menu.items[item] : nullptr;
  for (const MenuItem& entry : menu.items) {
    if (!entry.IsSeparator() && entry.id == item) return &entry;
  }
  return nullptr;
}

}  // namespace

bool MenuItem::IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
bool MenuItem::IsChoosable() const { return !IsSeparator() && !(flags & (MF_GRAYED | MF_DISABLED)); }

std::optional<std::vector<MenuItem>> MenuItemsOf(HMENU menu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.mutex);
  const auto found = t.menus.find(menu);
  if (found == t.menus.end()) return std::nullopt;
  return found->second.items;
}

void SetMenuWindow(HMENU menu, HWND window) {
  MenuTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (const auto found = t.menus.find(menu); found != t.menus.end()) found->second.window = window;
}

HWND MenuWindowOf(HMENU menu) {
  MenuTable& t = Table();
  std::lock_guard lock(t.mutex);
  const auto found = t.menus.find(menu);
  return found == t.menus.end() ? nullptr : found->second.window;
}

}  // namespace platform::controls

using platform::controls::MenuItem;
using platform::controls::Table;

HMENU CreatePopupMenu() {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  auto* handle = reinterpret_cast<HMENU>(++t.last);
  t.menus[handle];
  return handle;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  const auto found = t.menus.find(menu);
  if (found == t.menus.end()) return FALSE;
  MenuItem item;
  item.id = static_cast<UINT>(id);
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR);
  if (!item.IsSeparator() && text) item.text = text;
  found->second.items.push_back(std::move(item));
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  return t.menus.erase(menu) ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  const auto found = t.menus.find(menu);
  return found == t.menus.end() ? -1 : static_cast<int>(found->second.items.size());
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  const auto found = t.menus.find(menu);
  const MenuItem* entry = found == t.menus.end() ? nullptr : platform::controls::FindItem(found->second, item, flags);
  return entry ? entry->flags : static_cast<UINT>(-1);
}
