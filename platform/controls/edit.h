// The "Edit" class, single line: typing (WM_CHAR, one Unicode code point a message, stored as
// UTF-8), Backspace, Delete, arrows (Ctrl for words), Home/End, Shift to select, Ctrl+A to
// select all, the mouse to place the caret or drag a selection, a blinking caret, and text
// wider than the box scrolled so that the caret stays in view. Every change of the text
// notifies EN_UPDATE and EN_CHANGE.
//
// The clipboard commands (WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR and their keys), one level of
// undo (WM_UNDO, EM_UNDO, Ctrl+Z) and the context menu live in edit_clipboard.cpp,
// edit_undo.h and edit_context_menu.cpp; the selection is offered to the desktop as PRIMARY and
// a middle click pastes PRIMARY (edit_primary.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/controls/edit_text.h"
#include "platform/controls/edit_undo.h"
#include "platform/types.h"

namespace platform::controls {

// What an edit remembers between messages.
struct EditState {
  EditText model;
  HFONT font = nullptr;
  int scroll = 0;  // pixels of text hidden left of the text area
  bool focused = false;
  bool caret_on = false;  // the blinking caret's phase
  bool mouse_selecting = false;
  bool modified = false;
  EditUndo undo;
  bool offers_primary = false;  // the selection is what the process offers as PRIMARY
};

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Editing (edit.cpp). A user's edit: `edit` changes the model and says whether it did; if so,
// the undo step is kept, the text counts as modified and the parent hears EN_UPDATE and
// EN_CHANGE. The parent may destroy the edit as it hears them; false when nothing changed.
bool EditUserChange(HWND hwnd, EditState* state, EditChange kind,
                    const std::function<bool(EditText*)>& edit);
// The whole text changed without a user's edit (undo, WM_SETTEXT): the same notifications.
void EditTextReplaced(HWND hwnd, EditState* state);
// After the caret or selection moved: keep the caret in view, show it, repaint.
void EditCaretMoved(HWND hwnd, EditState* state);
bool EditIsReadOnly(HWND hwnd);
bool EditIsPassword(HWND hwnd);

// The clipboard commands (edit_clipboard.cpp); each answers its message. A paste keeps the text
// up to its first line break, since the edit holds one line.
LRESULT EditCut(HWND hwnd, EditState* state);
LRESULT EditCopy(HWND hwnd, EditState* state);
LRESULT EditPaste(HWND hwnd, EditState* state);
LRESULT EditClear(HWND hwnd, EditState* state);
LRESULT EditUndoLast(HWND hwnd, EditState* state);
// Inserts pasted text at the caret in place of the selection, as a user's edit.
void EditInsertPasted(HWND hwnd, EditState* state, std::string_view text);
// Whether the clipboard holds text to paste.
bool ClipboardHasText();

// PRIMARY (edit_primary.cpp): offers the selection after a user made or changed it, or gives
// PRIMARY up when the selection went away; nothing for a password edit.
void EditOfferSelection(HWND hwnd, EditState* state);
// The edit is going away: PRIMARY no longer names its text.
void EditWithdrawSelection(HWND hwnd, EditState* state);
// A middle click at client point x: PRIMARY's text is inserted there.
LRESULT EditPastePrimary(HWND hwnd, EditState* state, int x);

// The context menu (edit_context_menu.cpp): shown at `screen_point` (the pointer), or under the
// caret when the keyboard asked for it (both coordinates -1); the command chosen is carried out.
LRESULT EditContextMenu(HWND hwnd, EditState* state, POINT screen_point);

// Geometry and painting (edit_paint.cpp). The text area is the client area inside the border
// and margins; TextX gives where the character boundary `offset` lies on screen, in client
// coordinates.
RECT EditTextArea(HWND hwnd);
int EditTextX(HWND hwnd, const EditState& state, std::size_t offset);
// The boundary nearest to client x coordinate `x`.
std::size_t EditOffsetAt(HWND hwnd, const EditState& state, int x);
// Scrolls so that the caret is inside the text area.
void EditScrollToCaret(HWND hwnd, EditState* state);
void PaintEdit(HWND hwnd, const EditState& state);

}  // namespace platform::controls
