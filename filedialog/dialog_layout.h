// The enlarged layout of the open-file dialog's frame window: the frame grown to its share of
// the screen, its list box grown, and every control below the list box moved down by as much.
#pragma once

#include "platform/framework/wnd.h"

namespace vellumark {

// How many of the frame's children the layout looks at. A frame with this many children or
// more is left exactly as it is.
constexpr int kLayoutChildLimit = 50;

// Lays out `frame` (the dialog's frame window). `own` is the dialog's own window, a child of the
// frame with its client origin at the frame's: every rectangle is converted into its client
// coordinates, and the numbers are applied to the frame's children unchanged.
//
// The list box is the last child in the window system's order whose class name contains
// "ListBox" (case matters). Without one, or with kLayoutChildLimit children or more, nothing
// changes. A control moves when its top lies strictly below the list box's bottom.
void LayOutDialogFrame(CWnd& frame, const CWnd& own, float width_fraction, float height_fraction);

}  // namespace vellumark
