// The layer's internal face for files dragged in from other programs: a display backend asks
// which window would take files at a point, tells that window while the drag hovers over it,
// and hands it the files when they are dropped (drop_files.h has what the window sees).
// Any thread; nothing here waits for the window's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/drop_files.h"

namespace platform::window {

// The window that takes files dropped at `screen`: the window that mouse input there goes to,
// or its nearest ancestor, whichever first has WS_EX_ACCEPTFILES. nullptr when none does, or
// when the window there is disabled (behind a modal dialog, say). `top`, when given, is the
// top-level window the backend saw the pointer in.
HWND FileDropTargetAt(POINT screen, HWND top = nullptr);

// Posts WM_FILEDRAGOVER with the point in `target`'s client coordinates.
void NoteFileDragOver(HWND target, POINT screen);
// Posts WM_FILEDRAGLEAVE.
void NoteFileDragLeave(HWND target);

// Posts WM_DROPFILES with a new drop handle for `paths` at `screen`; false (and nothing left
// behind) when the window is gone.
bool DeliverDroppedFiles(HWND target, POINT screen, std::vector<std::string> paths);

// A drop handle holding `paths`, dropped at `client` (client coordinates of the window that
// gets it; `inside` says whether that lies in its client area). DragFinish frees it.
HDROP NewDropHandle(std::vector<std::string> paths, POINT client, bool inside);

}  // namespace platform::window
