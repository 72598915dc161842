// CreateDialogIndirectParamA: a "#32770" window from a template, sized so that its client area
// is the template's, placed, given the dialog font, filled with its controls and initialised
// with WM_INITDIALOG.
#include <strings.h>

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/dialogs/create_dialog.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

RECT ToPixels(const ItemPlace& place, TemplateUnits units, SIZE base_units) {
  const RECT rect{place.x, place.y, place.x + place.cx, place.y + place.cy};
  if (units == TemplateUnits::DialogUnits) return DialogUnitsToPixels(rect, base_units);
  if (units == TemplateUnits::ScreenPixels) return rect;
  // Scaled edge by edge, so that controls that touch at 96 dpi still touch.
  return {Scaled(rect.left), Scaled(rect.top), Scaled(rect.right), Scaled(rect.bottom)};
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Where a top-level dialog's window goes: centred, at screen coordinates, or relative to the
// owner's client area; kept on the screen either way.
POINT TopLevelPosition(const DialogTemplate& tmpl, HWND owner, POINT offset, SIZE window) {
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  POINT at = offset;
  if (tmpl.style & DS_CENTER) {
    RECT around{0, 0, screen.cx, screen.cy};
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
    at = {around.left + (Width(around) - window.cx) / 2, around.top + (Height(around) - window.cy) / 2};
  } else if (owner && !(tmpl.style & DS_ABSALIGN)) {
    ClientToScreen(owner, &at);
  }
  at.x = std::max(0, std::min<LONG>(at.x, screen.cx - window.cx));
  at.y = std::max(0, std::min<LONG>(at.y, screen.cy - window.cy));
  return at;
}

// Grows a top-level window so that its client area gets the wanted size, then places it.
void FitTopLevel(HWND dialog, const DialogTemplate& tmpl, HWND owner, const RECT& place) {
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  const SIZE size{Width(place) + Width(window) - Width(client),
                  Height(place) + Height(window) - Height(client)};
  const POINT at = TopLevelPosition(tmpl, owner, {place.left, place.top}, size);
  SetWindowPos(dialog, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsDefaultPushButton(const DialogItemTemplate& item) {
  return strcasecmp(item.class_name.c_str(), WC_BUTTONA) == 0 &&
         (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

bool CreateItems(HWND dialog, const DialogTemplate& tmpl, HINSTANCE instance, DialogState& state) {
  for (const DialogItemTemplate& item : tmpl.items) {
    const RECT r = ToPixels(item.place, tmpl.units, state.base_units);
    const DWORD style = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
    HWND control = CreateWindowExA(item.ex_style | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(),
                                   item.text.c_str(), style, r.left, r.top, Width(r), Height(r),
                                   dialog, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)),
                                   instance, nullptr);
    if (!control) {
      if (tmpl.style & DS_NOFAILCREATE) continue;
      return false;
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    if (state.default_id == 0 && IsDefaultPushButton(item)) state.default_id = item.id;
  }
  return true;
}

}  // namespace

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc,
                        LPARAM init_param, ShowWhen show) {
  if (!EnsureDialogClass()) return nullptr;
  const bool child = (tmpl.style & WS_CHILD) != 0;
  if (child && !IsWindow(parent)) return nullptr;
  HWND owner = parent && !child ? GetAncestor(parent, GA_ROOT) : nullptr;

  const HFONT font = DialogFont();
  const SIZE base_units = BaseUnitsOf(font);
  const RECT place = ToPixels(tmpl.place, tmpl.units, base_units);
  DWORD ex_style = tmpl.ex_style;
  if (tmpl.style & DS_CONTROL) ex_style |= WS_EX_CONTROLPARENT;
  if (tmpl.style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  HWND dialog = CreateWindowExA(ex_style, kDialogClassName, tmpl.title.c_str(),
                                tmpl.style & ~WS_VISIBLE, place.left, place.top, Width(place),
                                Height(place), child ? parent : owner, nullptr, instance, nullptr);
  if (!dialog) return nullptr;
  if (!child) FitTopLevel(dialog, tmpl, owner, place);

  std::shared_ptr<DialogState> state = AddState(dialog);
  state->font = font;
  state->base_units = base_units;
  SetWindowLongA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateItems(dialog, tmpl, instance, *state)) {
    DestroyWindow(dialog);
    return nullptr;
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT wants_focus =
      SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param);
  if (!IsWindow(dialog)) return nullptr;
  // The focus goes in when the dialog is activated (shown); until then it is only noted.
  if (wants_focus && first && IsWindow(first) && !state->saved_focus) state->saved_focus = first;
  if (show == ShowWhen::AsTemplateSays && (tmpl.style & WS_VISIBLE) && !state->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

}  // namespace platform::dialogs

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template, HWND parent,
                                DLGPROC proc, LPARAM init_param) {
  if (!dialog_template) return nullptr;
  return platform::dialogs::CreateDialogWindow(instance, *dialog_template, parent, proc, init_param,
                                               platform::dialogs::ShowWhen::AsTemplateSays);
}
