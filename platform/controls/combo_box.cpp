/*
 * Handles the messages of a drop-down list combo box and keeps two positions in step: the chosen
 * item in ComboState and the highlight in the pop-up list's model. While closed, a key changes
 * both at once and tells the parent. While open, keys move the highlight alone, and
 * ComboDropDownDone then either takes it as the choice or puts it back. The pop-up is created in
 * WM_CREATE and destroyed in WM_DESTROY, and the item messages rely on it in between. A selection
 * changed through CB_ messages sends no CBN_SELCHANGE.
 */
#include "platform/controls/combo_box.h"

#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_text.h"
#include "platform/controls/list_box.h"
#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Null when the pop-up or its state is gone, so callers test the result before using it.
ListModel* ModelOf(const ComboState* s) {
  ListBoxState* list = ListBoxStateOf(s->list);
  return list ? &list->model : nullptr;
}

// Makes `index` (or -1) the chosen item: the list's highlight and the window text follow.
void SetSelection(HWND hwnd, ComboState* s, int index) {
  ListModel* model = ModelOf(s);
  // A position without an item becomes -1, which clears the highlight and empties the window text.
  if (!model || !model->At(index)) index = -1;
  s->selection = index;
  if (model) model->Select(index);
  DefWindowProcA(hwnd, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(index >= 0 ? model->At(index)->text.c_str() : ""));
  Redraw(hwnd);
}

// A choice made with the keyboard while the list is closed takes effect at once.
void ChooseByUser(HWND hwnd, ComboState* s, int index) {
  // A negative index means the key or letter led nowhere. Choosing the current item again is no
  // change, so the parent hears nothing.
  if (index < 0 || index == s->selection) return;
  SetSelection(hwnd, s, index);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// While open, keys only move the list's highlight.
void Highlight(ComboState* s, int index) {
  ListBoxState* list = ListBoxStateOf(s->list);
  if (!list || index < 0) return;
  list->model.Select(index);
  // The row count comes from the pop-up's present size, so this makes sense while the list is
  // shown.
  list->model.ScrollIntoView(index, ListVisibleRows(s->list, *list));
  InvalidateRect(s->list, nullptr, FALSE);
}

void Toggle(HWND hwnd, ComboState* s) {
  if (s->dropped) {
    // Closing this way accepts the highlight: arrow to another item, press F4, and that item is
    // chosen.
    ComboDropDownDone(hwnd, ComboOutcome::Accept);
  } else {
    ComboDrop(hwnd, s);
  }
}

LRESULT OnKeyDown(HWND hwnd, ComboState* s, WPARAM key) {
  // Tested before the open and closed cases because F4 works in both.
  if (key == VK_F4) {
    Toggle(hwnd, s);
    return 0;
  }
  if (s->dropped) {
    if (key == VK_RETURN) {
      ComboDropDownDone(hwnd, ComboOutcome::Accept);
    } else if (key == VK_ESCAPE) {
      ComboDropDownDone(hwnd, ComboOutcome::Cancel);
    } else if (ListBoxState* list = ListBoxStateOf(s->list)) {
      // Keys that do not navigate give a negative index, which Highlight ignores.
      Highlight(s, ListNavigate(s->list, *list, key));
    }
    return 0;
  }
  if (ListBoxState* list = ListBoxStateOf(s->list)) ChooseByUser(hwnd, s, ListNavigate(s->list, *list, key));
  return 0;
}

LRESULT OnChar(HWND hwnd, ComboState* s, WPARAM code) {
  std::string letter;
  ListModel* model = ModelOf(s);
  // Enter (0x0D), Escape (0x1B) and other control characters also arrive as WM_CHAR after their
  // WM_KEYDOWN; they are no letters to search for.
  if (!model || code < 0x20 || code == 0x7F || !EditText::AppendUtf8(&letter, static_cast<char32_t>(code))) return 0;
  // The search is given the list's highlight, not s->selection, since the two can differ while the
  // list is open.
  const int found = model->FindPrefix(model->selection(), letter);
  if (s->dropped) {
    Highlight(s, found);
  } else {
    ChooseByUser(hwnd, s, found);
  }
  return 0;
}

LRESULT OnCreate(HWND hwnd, ComboState* s, const CREATESTRUCTA* create) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  // WS_EX_NOACTIVATE keeps the focus on the combo box while the pop-up shows, so keys keep coming
  // here. The combo box is passed both as owner and as creation parameter. CBS_SORT becomes
  // LBS_SORT because the list does the inserting.
  s->list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLBOXA, "",
                            WS_POPUP | WS_VSCROLL | ((style & CBS_SORT) ? LBS_SORT : 0), 0, 0, 0, 0,
                            hwnd, nullptr, nullptr, hwnd);
  // Returning -1 from WM_CREATE makes the window's creation fail.
  if (!s->list) return -1;
  // Saved before the window shrinks, since DropRows needs it later. At 96 dpi with 16-pixel rows
  // the field is 16 + 6 = 22 high; a requested 200 leaves 200 - 22 - 2 = 176, room for 11 rows.
  s->requested_height = create ? create->cy : 0;
  // The window is as tall as its field; the rest of the height asked for is the drop-down's.
  RECT rect;
  GetWindowRect(hwnd, &rect);
  SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, ComboFieldHeight(*s),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT OnSetFont(HWND hwnd, ComboState* s, WPARAM wparam, LPARAM lparam) {
  s->font = reinterpret_cast<HFONT>(wparam);
  SendMessageA(s->list, WM_SETFONT, wparam, 0);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // ComboFieldHeight measures s->font, so the new font must be stored before this. Width and
  // position stay.
  SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, ComboFieldHeight(*s),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (LOWORD(static_cast<DWORD_PTR>(lparam))) Redraw(hwnd);
  return 0;
}

LRESULT OnFocus(HWND hwnd, ComboState* s, bool focused) {
  s->focused = focused;
  // Does nothing when the list is closed. When it is open, the parent hears the cancel and close
  // notices before CBN_KILLFOCUS.
  if (!focused) ComboDropDownDone(hwnd, ComboOutcome::Cancel);
  Redraw(hwnd);
  NotifyParent(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
  return 0;
}

LRESULT OnGetText(const ComboState* s, WPARAM size, LPARAM lparam) {
  auto* buffer = reinterpret_cast<char*>(lparam);
  const ListModel* model = ModelOf(s);
  if (!buffer || size == 0) return 0;
  const std::string text = model && model->At(s->selection) ? model->At(s->selection)->text : "";
  // One byte is kept for the terminator: a buffer of 5 and a text of 8 bytes give a limit of 4.
  // The result counts bytes without the terminator.
  const std::size_t count = EditText::Snap(text, std::min(text.size(), static_cast<std::size_t>(size) - 1));
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

// Item messages that change positions keep the chosen item pointing at the same string.
LRESULT OnInserted(HWND hwnd, ComboState* s, LRESULT at) {
  // `at` is where the list really put the string, which in a sorted list only it knows. With item
  // 2 chosen, an insertion at 1 or 2 moves the choice to 3, and one at 3 leaves it. A selection of
  // -1 stays -1.
  if (at >= 0 && s->selection >= at) ++s->selection;
  Redraw(hwnd);
  return at < 0 ? CB_ERR : at;
}

LRESULT OnDeleted(HWND hwnd, ComboState* s, int index, LRESULT result) {
  // A failed deletion moved nothing, so the selection must not shift either.
  if (result < 0) return CB_ERR;
  if (s->selection == index) {
    SetSelection(hwnd, s, -1);
  } else if (s->selection > index) {
    // With item 4 chosen, deleting item 1 makes it item 3. The string is the same, so the window
    // text needs no update.
    --s->selection;
  }
  Redraw(hwnd);
  return result;
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) AttachState<ComboState>(hwnd);
  ComboState* s = StateOf<ComboState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  // Meaningful just for messages whose `wparam` is a position; a -1 passed there comes through as
  // -1.
  const int index = static_cast<int>(wparam);
  switch (message) {
    case WM_NCDESTROY:
      DetachState<ComboState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_CREATE:
      return OnCreate(hwnd, s, reinterpret_cast<const CREATESTRUCTA*>(lparam));
    case WM_DESTROY:
      s->dropped = false;  // going away is no choice to report
      // As an owned window the pop-up may already be gone, hence the test.
      if (IsWindow(s->list)) DestroyWindow(s->list);
      s->list = nullptr;
      return 0;
    case WM_PAINT:
      PaintComboBox(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      return OnSetFont(hwnd, s, wparam, lparam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
      Redraw(hwnd);
      return 0;
    case WM_ENABLE:
      // A disabled combo box gets no more input to close its list with, so it closes here.
      if (!wparam) ComboDropDownDone(hwnd, ComboOutcome::Cancel);
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      return OnFocus(hwnd, s, true);
    case WM_KILLFOCUS:
      return OnFocus(hwnd, s, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      // SetFocus notifies the parent, which may destroy this window, so the state is looked up
      // again before use.
      if ((s = StateOf<ComboState>(hwnd))) Toggle(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(hwnd, s, wparam);
    case WM_SYSKEYDOWN:
      // Alt+Down and Alt+Up both toggle. Other Alt keys, Alt+F4 among them, keep their default
      // meaning.
      if (wparam == VK_DOWN || wparam == VK_UP) {
        Toggle(hwnd, s);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_CHAR:
      return OnChar(hwnd, s, wparam);
    case WM_GETDLGCODE:
      // While open, Enter and Escape belong to the list, not to the dialog's buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_GETTEXT:
      return OnGetText(s, wparam, lparam);
    case WM_GETTEXTLENGTH: {
      const ListModel* model = ModelOf(s);
      // The length in bytes of the text OnGetText copies, so a buffer of this size plus one holds
      // it whole.
      return model && model->At(s->selection) ? static_cast<LRESULT>(model->At(s->selection)->text.size()) : 0;
    }
    case CB_ADDSTRING:
      return OnInserted(hwnd, s, SendMessageA(s->list, LB_ADDSTRING, 0, lparam));
    case CB_INSERTSTRING:
      return OnInserted(hwnd, s, SendMessageA(s->list, LB_INSERTSTRING, wparam, lparam));
    case CB_DELETESTRING:
      return OnDeleted(hwnd, s, index, SendMessageA(s->list, LB_DELETESTRING, wparam, 0));
    case CB_RESETCONTENT:
      SendMessageA(s->list, LB_RESETCONTENT, 0, 0);
      // The old position names no item any more; this also empties the window text.
      SetSelection(hwnd, s, -1);
      return CB_OKAY;
    case CB_SETCURSEL:
      SetSelection(hwnd, s, index);
      // Read back from the state, because SetSelection turns an invalid position into -1.
      return s->selection >= 0 ? s->selection : CB_ERR;
    case CB_GETCURSEL:
      // With nothing chosen this is -1, the same value as CB_ERR.
      return s->selection;
    case CB_GETLBTEXT:
      // LB_ERR and CB_ERR are both -1, so the list's answers to these messages pass through
      // unchanged.
      return SendMessageA(s->list, LB_GETTEXT, wparam, lparam);
    case CB_GETLBTEXTLEN:
      return SendMessageA(s->list, LB_GETTEXTLEN, wparam, 0);
    case CB_GETCOUNT:
      return SendMessageA(s->list, LB_GETCOUNT, 0, 0);
    case CB_GETITEMDATA:
      return SendMessageA(s->list, LB_GETITEMDATA, wparam, 0);
    case CB_SETITEMDATA:
      return SendMessageA(s->list, LB_SETITEMDATA, wparam, lparam);
    case CB_FINDSTRINGEXACT:
      return SendMessageA(s->list, LB_FINDSTRINGEXACT, wparam, lparam);
    case CB_SHOWDROPDOWN:
      if (wparam) {
        ComboDrop(hwnd, s);
      } else {
        // Closing from code counts as dismissal: the highlight returns to the chosen item.
        ComboDropDownDone(hwnd, ComboOutcome::Cancel);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped ? TRUE : FALSE;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
