// The edit's clipboard commands and undo, as a program would use the clipboard: text goes on it
// as CF_TEXT (UTF-8 ending in a NUL, in a movable global block) and comes back from it the same
// way. A read-only edit copies but never changes; a password edit never lets its text out.
#include <cstring>
#include <optional>
#include <string>

#include "platform/capture/clipboard.h"
#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/notify.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

std::string SelectedText(const EditState& s) {
  return s.model.text().substr(s.model.SelectionStart(), s.model.SelectionEnd() - s.model.SelectionStart());
}

bool PutOnClipboard(HWND owner, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return false;
  if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_TEXT, block) != nullptr;
  CloseClipboard();
  if (!put) GlobalFree(block);
  return put;
}

// The clipboard's text; a block that lacks its NUL is read to its end and no further, since
// another program filled it.
std::optional<std::string> TextOnClipboard(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
      text.emplace(bytes, strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

bool ClipboardHasText() { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

LRESULT EditCopy(HWND hwnd, EditState* s) {
  if (EditIsPassword(hwnd) || !s->model.HasSelection()) return 0;
  PutOnClipboard(hwnd, SelectedText(*s));
  return 0;
}

LRESULT EditCut(HWND hwnd, EditState* s) {
  if (EditIsPassword(hwnd) || EditIsReadOnly(hwnd) || !s->model.HasSelection()) return 0;
  // Nothing is removed unless the clipboard took it, so a failed cut loses no text.
  if (!PutOnClipboard(hwnd, SelectedText(*s))) return 0;
  return EditClear(hwnd, s);
}

LRESULT EditClear(HWND hwnd, EditState* s) {
  if (EditIsReadOnly(hwnd)) return 0;
  if (EditUserChange(hwnd, s, EditChange::Other, [](EditText* m) { return m->Insert(""); })) {
    if ((s = StateOf<EditState>(hwnd)) != nullptr) EditOfferSelection(hwnd, s);
  }
  return 0;
}

LRESULT EditPaste(HWND hwnd, EditState* s) {
  if (EditIsReadOnly(hwnd)) return 0;
  const std::optional<std::string> text = TextOnClipboard(hwnd);
  if (text) EditInsertPasted(hwnd, s, *text);
  return 0;
}

void EditInsertPasted(HWND hwnd, EditState* s, std::string_view text) {
  const std::string_view line = FirstLine(text);
  const std::size_t kept = s->model.text().size() - (s->model.SelectionEnd() - s->model.SelectionStart());
  const bool cut_short = kept + line.size() > s->model.limit();
  const bool changed = EditUserChange(hwnd, s, EditChange::Other, [line](EditText* m) { return m->Insert(line); });
  if (changed && (s = StateOf<EditState>(hwnd)) != nullptr) EditOfferSelection(hwnd, s);
  if (cut_short && IsWindow(hwnd)) NotifyParent(hwnd, EN_MAXTEXT);
}

LRESULT EditUndoLast(HWND hwnd, EditState* s) {
  if (EditIsReadOnly(hwnd) || !s->undo.Undo(&s->model)) return FALSE;
  s->modified = true;
  EditTextReplaced(hwnd, s);
  return TRUE;
}

}  // namespace platform::controls
