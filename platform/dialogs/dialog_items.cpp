// Controls of a dialog reached by identifier, and dialog units for a dialog's own font.
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/window/user.h"

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wparam, lparam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  auto state = platform::dialogs::StateOf(dialog);
  if (!state) return FALSE;
  *rect = platform::dialogs::DialogUnitsToPixels(*rect, state->base_units);
  return TRUE;
}
