// The live preview of vellumark-capture: a window on the desktop that shows the capture
// object's preview at the video's own size until the person clicks it or presses Space (grab),
// or presses Escape or closes it (no grab).
#pragma once

#include "capture/vfw_capture.h"

namespace vellumark {

// Runs the window's message loop on the calling thread. True when the person asked for the
// grab, with the preview still attached; false when the window was closed or could not be made.
bool RunPreviewUntilGrab(CVFWCapture& capture);

// Closes the preview window, and the capture window inside it, without detaching first: a
// detached capture window would become a top-level window of its own just before the end.
void ClosePreview(CVFWCapture& capture);

}  // namespace vellumark
