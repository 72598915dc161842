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
bool ReadOnly(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// After the caret moved: keep it visible, show it solid for a moment, repaint.
void CaretMoved(HWND hwnd, EditState* s) {
  EditScrollToCaret(hwnd, s);
  s->caret_on = true;
  if (s->focused) SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
  Redraw(hwnd);
}

// After the text changed: the default procedure's copy follows (so that other threads read
// the text with GetWindowTextA), then the parent hears of it.
void TextChanged(HWND hwnd, EditState* s) {
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->model.text().c_str()));
  CaretMoved(hwnd, s);
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

void UserEdit(HWND hwnd, EditState* s, bool changed) {
  if (!changed) return;
  s->modified = true;
  TextChanged(hwnd, s);
}

LRESULT OnChar(HWND hwnd, EditState* s, WPARAM code) {
  // Control characters arrive for keys that WM_KEYDOWN already handled (Backspace, Enter...).
  if (code < 0x20 || code == 0x7F || ReadOnly(hwnd)) return 0;
  std::string utf8;
  if (!EditText::AppendUtf8(&utf8, static_cast<char32_t>(code))) return 0;
  const bool full = s->model.text().size() - (s->model.SelectionEnd() - s->model.SelectionStart()) +
                        utf8.size() > s->model.limit();
  if (full) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return 0;
  }
  UserEdit(hwnd, s, s->model.Insert(utf8));
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, EditState* s, WPARAM key) {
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
      if (!ReadOnly(hwnd)) UserEdit(hwnd, s, s->model.Backspace());
      return 0;
    case VK_DELETE:
      if (!ReadOnly(hwnd)) UserEdit(hwnd, s, s->model.Delete());
      return 0;
    case 'A':
      if (!KeyHeld(VK_CONTROL)) return 0;
      s->model.SelectAll();
      break;
    default:
      return 0;
  }
  CaretMoved(hwnd, s);
  return 0;
}

LRESULT OnButtonDown(HWND hwnd, EditState* s, LPARAM lparam) {
  SetFocus(hwnd);
  const std::size_t at = EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam));
  s->model.SetCaret(at, KeyHeld(VK_SHIFT) ? Extend::Yes : Extend::No);
  s->mouse_selecting = true;
  SetCapture(hwnd);
  CaretMoved(hwnd, s);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, EditState* s, LPARAM lparam) {
  if (!s->mouse_selecting) return 0;
  const std::size_t at = EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam));
  if (at == s->model.caret()) return 0;
  s->model.SetCaret(at, Extend::Yes);
  CaretMoved(hwnd, s);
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
  TextChanged(hwnd, s);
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
  CaretMoved(hwnd, s);
  return 0;
}

LRESULT OnReplaceSel(HWND hwnd, EditState* s, LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  UserEdit(hwnd, s, s->model.Insert(text ? text : ""));
  return 0;
}

}  // namespace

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
      SetFocus(hwnd);
      s->model.SelectWordAt(EditOffsetAt(hwnd, *s, GET_X_LPARAM(lparam)));
      CaretMoved(hwnd, s);
      return 0;
    case WM_MOUSEMOVE:
      return OnMouseMove(hwnd, s, lparam);
    case WM_LBUTTONUP:
      if (s->mouse_selecting) {
        s->mouse_selecting = false;
        ReleaseCapture();
      }
      return 0;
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
      return OnReplaceSel(hwnd, s, lparam);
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
