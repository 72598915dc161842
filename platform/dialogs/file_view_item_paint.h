// Painting pieces the file view's layouts share: an item's name measured once, and drawn on the
// highlight when selected, cut with an ellipsis when it is too long, with the dotted focus frame
// on the item that carries the keyboard focus.
#pragma once

#include "platform/dialogs/file_view_layout.h"
#include "platform/dialogs/folder_entry.h"

namespace platform::dialogs {

// The width of `entry.display` in `font`; measured on first use and kept in the entry.
int NameWidth(HFONT font, const FolderEntry& entry);
// The widest name among the model's items. Measuring text costs microseconds a name, too much
// for ten thousand names on the user-interface thread: beyond a few hundred items only the
// names with the most characters are measured, which finds the widest but for names of
// unusually wide letters (which are then cut with an ellipsis like any long name).
int WidestName(HFONT font, const FileViewModel& model);

enum class NameAlign { Left, Centre };
// Draws the name inside `room` (client coordinates), vertically centred; the highlight and the
// focus frame hug the text.
void DrawItemName(HDC dc, HFONT font, const FolderEntry& entry, const RECT& room, NameAlign align,
                  ItemLook look);

}  // namespace platform::dialogs
