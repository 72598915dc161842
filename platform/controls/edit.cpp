#include "platform/controls/edit.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/notify.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkMs = 530;

using Extend = EditText::Extend;
using Step = EditText::Step;

bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
// Ctrl without Alt: Ctrl with Alt is AltGr, which types characters.
bool ControlOnly() { return KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU); }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

LRESULT OnChar(HWND hwnd, EditState* s, WPARAM code) {
  // Control characters arrive for keys that WM_KEYDOWN already handled (Backspace, Enter...).
  if (code < 0x20 || code == 0x7F || EditIsReadOnly(hwnd)) return 0;
  std::string utf8;
  if (!EditText::AppendUtf8(&utf8, static_cast<char32_t>(code))) return 0;
  const bool full = s->model.text().size() - (s->model.SelectionEnd() - s->model.SelectionStart()) +
                        utf8.size() > s->model.limit();
  if (full) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return 0;
  }
  if (EditUserChange(hwnd, s, EditChange::Typing, [&](EditText* m) { return m->Insert(utf8); })) {
    // Typing over a selection ends it; the parent may have destroyed the edit meanwhile.
    if ((s = StateOf<EditState>(hwnd)) != nullptr) EditOfferSelection(hwnd, s);
  }
  return 0;
}

// The clipboard's keys: Ctrl+X, C, V and Z, and the older Shift+Delete, Ctrl+Insert and
// Shift+Insert. Each is sent as its message, so that a subclass sees it as it would a program's.
bool OnClipboardKey(HWND hwnd, WPARAM key) {
  const bool control = ControlOnly();
  const bool shift = KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
  UINT message = 0;
  if (control && key == 'X') message = WM_CUT;
  if (control && (key == 'C' || key == VK_INSERT)) message = WM_COPY;
  if (control && key == 'V') message = WM_PASTE;
  if (control && key == 'Z') message = WM_UNDO;
  if (shift && key == VK_DELETE) message = WM_CUT;
  if (shift && key == VK_INSERT) message = WM_PASTE;
  if (message == 0) return false;
  SendMessageA(hwnd, message, 0, 0);
  return true;
}

LRESULT OnKeyDown(HWND hwnd, EditState* s, WPARAM key) {
  if (OnClipboardKey(hwnd, key)) return 0;
  const Extend extend = KeyHeld(VK_SHIFT) ? Extend::Yes : Extend::No;
  const Step step = KeyHeld(VK_CONTROL) ? Step::Word : Step::Character;
  switch (key) {
    case VK_LEFT:
      s->model.MoveLeft(extend, step);
      break;
    case VK_RIGHT:
      s->model.MoveRight(extend, step);
      break;
    case VK_HOME:
      s->model.Home(extend);
      break;
    case VK_END:
      s->model.End(extend);
      break;
    case VK_BACK:
    case VK_DELETE:
      if (EditIsReadOnly(hwnd)) return 0;
      if (EditUserChange(hwnd, s, EditChange::Other,
                         [key](EditText* m) { return key == VK_BACK ? m->Backspace() : m->Delete(); })) {
        // The parent heard of the change and may have destroyed the edit.
        if ((s = StateOf<EditState>(hwnd)) != nullptr) EditOfferSelection(hwnd, s);
      }
      return 0;
    case 'A':
      if (!ControlOnly()) return 0;
      s->model.SelectAll();
      break;
    default:
      return 0;
  }
  EditCaretMoved(hwnd, s);
  EditOfferSelection(hwnd, s);
  return 0;
}

LRESULT OnButtonDown(HWND hwnd, EditState* s, LPARAM lparam) {
  SetFocus(hwnd);
  const std::size_t at = EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam));
  s->model.SetCaret(at, KeyHeld(VK_SHIFT) ? Extend::Yes : Extend::No);
  s->mouse_selecting = true;
  SetCapture(hwnd);
  EditCaretMoved(hwnd, s);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, EditState* s, LPARAM lparam) {
  if (!s->mouse_selecting) return 0;
  const std::size_t at = EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam));
  if (at == s->model.caret()) return 0;
  s->model.SetCaret(at, Extend::Yes);
  EditCaretMoved(hwnd, s);
  return 0;
}

// The end of a drag: what it selected is offered as PRIMARY once, not at every step.
LRESULT OnButtonUp(HWND hwnd, EditState* s) {
  if (!s->mouse_selecting) return 0;
  s->mouse_selecting = false;
  ReleaseCapture();
  EditOfferSelection(hwnd, s);
  return 0;
}

LRESULT OnFocus(HWND hwnd, EditState* s, bool focused) {
  s->focused = focused;
  s->caret_on = focused;
  if (focused) {
    SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
  } else {
    KillTimer(hwnd, kBlinkTimer);
  }
  Redraw(hwnd);
  NotifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

LRESULT OnSetText(HWND hwnd, EditState* s, LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  s->model.SetText(text ? text : "");
  s->scroll = 0;
  s->modified = false;
  // Undo takes back what the user did, never what the program set.
  s->undo.Clear();
  EditTextReplaced(hwnd, s);
  return TRUE;
}

// Copies at most size - 1 bytes, never half a character, and ends with a NUL.
LRESULT OnGetText(const EditState* s, WPARAM size, LPARAM lparam) {
  auto* buffer = reinterpret_cast<char*>(lparam);
  if (!buffer || size == 0) return 0;
  const std::string& text = s->model.text();
  const std::size_t count = EditText::Snap(text, std::min(text.size(), static_cast<std::size_t>(size) - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT OnGetSel(const EditState* s, WPARAM wparam, LPARAM lparam) {
  const auto start = static_cast<DWORD>(s->model.SelectionStart());
  const auto end = static_cast<DWORD>(s->model.SelectionEnd());
  if (auto* out = reinterpret_cast<DWORD*>(wparam)) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(lparam)) *out = end;
  return MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                  static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
}

// EM_SETSEL: a start of -1 removes the selection; an end of -1 means the end of the text.
LRESULT OnSetSel(HWND hwnd, EditState* s, WPARAM wparam, LPARAM lparam) {
  const auto start = static_cast<std::intptr_t>(static_cast<int>(wparam));
  const auto end = static_cast<std::intptr_t>(static_cast<int>(lparam));
  const std::size_t length = s->model.text().size();
  if (start < 0) {
    s->model.SetCaret(s->model.caret(), Extend::No);
  } else {
    s->model.Select(static_cast<std::size_t>(start), end < 0 ? length : static_cast<std::size_t>(end));
  }
  EditCaretMoved(hwnd, s);
  return 0;
}

// wParam says whether the replacement can be undone.
LRESULT OnReplaceSel(HWND hwnd, EditState* s, WPARAM can_undo, LPARAM lparam) {
  const std::string text = lparam ? reinterpret_cast<const char*>(lparam) : "";
  EditUserChange(hwnd, s, EditChange::Other, [&](EditText* m) { return m->Insert(text); });
  if (!can_undo && (s = StateOf<EditState>(hwnd)) != nullptr) s->undo.Clear();
  return 0;
}

LRESULT OnDoubleClick(HWND hwnd, EditState* s, LPARAM lparam) {
  SetFocus(hwnd);
  s->model.SelectWordAt(EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam)));
  EditCaretMoved(hwnd, s);
  EditOfferSelection(hwnd, s);
  return 0;
}

}  // namespace

bool EditIsReadOnly(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) != 0; }
bool EditIsPassword(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & ES_PASSWORD) != 0; }

void EditCaretMoved(HWND hwnd, EditState* s) {
  EditScrollToCaret(hwnd, s);
  s->caret_on = true;
  if (s->focused) SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
  Redraw(hwnd);
}

// The default procedure's copy of the text follows (so that other threads read the text with
// GetWindowTextA), then the parent hears of the change.
void EditTextReplaced(HWND hwnd, EditState* s) {
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->model.text().c_str()));
  EditCaretMoved(hwnd, s);
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

bool EditUserChange(HWND hwnd, EditState* s, EditChange kind, const std::function<bool(EditText*)>& edit) {
  const EditText before = s->model;
  if (!edit(&s->model)) return false;
  s->undo.BeforeChange(before, kind);
  s->undo.AfterChange(s->model, kind);
  s->modified = true;
  EditTextReplaced(hwnd, s);
  return true;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    EditState* s = AttachState<EditState>(hwnd);
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
      s->model.SetText(create->lpszName);
    }
  }
  EditState* s = StateOf<EditState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      EditWithdrawSelection(hwnd, s);
      DetachState<EditState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      PaintEdit(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      EditScrollToCaret(hwnd, s);
      if (LOWORD(static_cast<DWORD_PTR>(lparam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
      EditScrollToCaret(hwnd, s);
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT:
      return OnSetText(hwnd, s, lparam);
    case WM_GETTEXT:
      return OnGetText(s, wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->model.text().size());
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      return OnFocus(hwnd, s, true);
    case WM_KILLFOCUS:
      return OnFocus(hwnd, s, false);
    case WM_TIMER:
      if (wparam != kBlinkTimer) return 0;
      s->caret_on = !s->caret_on;
      Redraw(hwnd);
      return 0;
    case WM_CHAR:
      return OnChar(hwnd, s, wparam);
    case WM_KEYDOWN:
      return OnKeyDown(hwnd, s, wparam);
    case WM_LBUTTONDOWN:
      return OnButtonDown(hwnd, s, lparam);
    case WM_LBUTTONDBLCLK:
      return OnDoubleClick(hwnd, s, lparam);
    case WM_MOUSEMOVE:
      return OnMouseMove(hwnd, s, lparam);
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, s);
    case WM_MBUTTONDOWN:
      return EditPastePrimary(hwnd, s, GET_X_LPARAM(lparam));
    case WM_CONTEXTMENU:
      return EditContextMenu(hwnd, s, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_CAPTURECHANGED:
      s->mouse_selecting = false;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL:
      return OnGetSel(s, wparam, lparam);
    case EM_SETSEL:
      return OnSetSel(hwnd, s, wparam, lparam);
    case EM_REPLACESEL:
      return OnReplaceSel(hwnd, s, wparam, lparam);
    case WM_CUT:
      return EditCut(hwnd, s);
    case WM_COPY:
      return EditCopy(hwnd, s);
    case WM_PASTE:
      return EditPaste(hwnd, s);
    case WM_CLEAR:
      return EditClear(hwnd, s);
    case WM_UNDO:
    case EM_UNDO:
      return EditUndoLast(hwnd, s);
    case EM_CANUNDO:
      return s->undo.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      s->undo.Clear();
      return 0;
    case EM_GETMODIFY:
      return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s->modified = wparam != 0;
      return 0;
    case EM_LIMITTEXT:
      s->model.set_limit(wparam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wparam));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->model.limit());
    case EM_SETREADONLY: {
      const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      SetWindowLongA(hwnd, GWL_STYLE, wparam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      Redraw(hwnd);
      return TRUE;
    }
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
