// The classic light theme's drawing pieces that every control shares: 3D edges made of
// highlight and shadow lines, button faces, the combo box arrow, the check mark, and text that
// looks engraved when its control is disabled. Every piece is drawn at the screen's scale:
// lines Scaled(1) thick, shapes computed at their scaled size (platform/window/scale.h).
#pragma once

#include "platform/types.h"

namespace platform::controls {

// Fills `rect` with system colour `index`.
void FillSys(HDC dc, const RECT& rect, int index);
// How thick the theme's lines are on this screen: one 96-dpi pixel, Scaled(1).
int EdgeLine();

// A frame of EdgeLine()-thick lines: top and left in `top_left`, bottom and right in
// `bottom_right` (system colour indices), drawn inside `rect`.
void Frame3d(HDC dc, const RECT& rect, int top_left, int bottom_right);

// Edges two lines thick, drawn inside `rect`, which then shrinks by them on every side.
void RaisedEdge(HDC dc, RECT* rect);  // a button standing out
void SunkenEdge(HDC dc, RECT* rect);  // an entry field set into the face

// A push button's face: raised, or pressed in (a shadow frame), with the black frame of the
// default button around it. `rect` shrinks to the area inside the edges.
enum class ButtonLook { Raised, Pushed };
void ButtonFace(HDC dc, RECT* rect, ButtonLook look, bool is_default);

// A solid triangle pointing `pointing` with its tip at `apex`: TriangleDepth() rows (or
// columns), the n-th from the tip 2n + 1 pixels wide, in system colour `index`.
enum class Pointing { Up, Down, Left, Right };
void Triangle(HDC dc, POINT apex, Pointing pointing, int index);
int TriangleDepth();  // 4 at 96 dpi, scaled
// A small downward triangle centred in `rect`, in system colour `index`.
void DownArrow(HDC dc, const RECT& rect, int index);
// A check mark with its top-left corner at (x, y), CheckMarkSize() square (7 at 96 dpi).
int CheckMarkSize();
void CheckMark(HDC dc, int x, int y, int index);

// Draws text with DrawTextA in `font`, transparent; a disabled control's text is engraved
// (gray over a highlight offset by one line). `color` is used when enabled.
enum class Enabled { No, Yes };
void ControlText(HDC dc, HFONT font, const char* text, RECT rect, UINT format, Enabled enabled,
                 COLORREF color);

}  // namespace platform::controls
