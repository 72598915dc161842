// Registers the control classes once per process, as the platform's own classes are always
// there. The layer's start hands RegisterControlClasses() to the window core as a registrar.
#include <mutex>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/popup_menu.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/controls/static_control.h"
#include "platform/controls/toolbar.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

void Register(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kStateBytes;
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

}  // namespace

void RegisterControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Double clicks are asked for where a quick second click must still count as a click
    // (buttons, toolbars, combo boxes) or has a meaning of its own (lists, edits).
    Register(WC_BUTTONA, ButtonProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_STATICA, StaticProc, 0, IDC_ARROW);
    Register(WC_EDITA, EditProc, CS_DBLCLKS, IDC_IBEAM);
    Register(WC_LISTBOXA, ListBoxProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_COMBOBOXA, ComboBoxProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_COMBOLBOXA, ComboLBoxProc, CS_SAVEBITS, IDC_ARROW);
    Register(TOOLBARCLASSNAMEA, ToolbarProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_POPUPMENUA, PopupMenuProc, CS_SAVEBITS, IDC_ARROW);
  });
}

}  // namespace platform::controls
