// What the main window shows while files are dragged over it: its two halves, each named by
// what a drop there makes, as the two mouse buttons do (left gray, right colour).
#pragma once

#include "platform/api.h"
#include "platform/framework/framework.h"

namespace vellumark {

enum class DropHalf { kNone, kGray, kColour };

// The half of a client area `client` wide that `point` (client coordinates) lies in.
DropHalf DropHalfAt(int client_width, POINT point);

// The `grayscale` argument of a conversion for files dropped on `half` (1 gray, 0 colour).
inline int GrayscaleOf(DropHalf half) { return half == DropHalf::kGray ? 1 : 0; }

// Paints the whole client area `client`: both halves framed and labelled, the one the pointer
// is over (`under_pointer`) shaded.
void PaintDropHalves(CDC& dc, const RECT& client, DropHalf under_pointer);

}  // namespace vellumark
