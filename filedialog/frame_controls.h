// The dialog's frame window's own controls that the extension talks to: the shell's file view,
// which switches between list and thumbnail view, and the toolbar, which gets a view button.
#pragma once

#include "platform/api.h"

namespace vellumark {

// Commands of the file view ("SHELLDLL_DefView"), sent as WM_COMMAND.
constexpr int kListViewCommand = 28715;
constexpr int kThumbnailViewCommand = 28717;

// Sends `command` to the first of the frame's first 50 children whose class name contains
// "SHELLDLL_DefView". 1 when it was sent; 0 when there is no such child or no frame.
int SendViewCommand(HWND frame, int command);

// Appends a button with command and picture kViewButtonBitmap (view_button_picture.h) to the
// frame's first child of class "ToolbarWindow32", after its last button. The picture comes from
// the program's resources (`resources`); the button shows the last picture of the toolbar's
// image list, which is that picture when the toolbar could add it. Nothing without a toolbar.
void AppendViewButton(HWND frame, HINSTANCE resources);

}  // namespace vellumark
