// The classic light theme's drawing pieces that every control shares: 3D edges made of
// highlight and shadow lines, button faces, the combo box arrow, the check mark, and text that
// looks engraved when its control is disabled.
#pragma once

#include "platform/types.h"

namespace platform::controls {

// Fills `rect` with system colour `index`.
void FillSys(HDC dc, const RECT& rect, int index);
// A one-pixel frame: top and left in `top_left`, bottom and right in `bottom_right` (system
// colour indices), drawn inside `rect`.
void Frame3d(HDC dc, const RECT& rect, int top_left, int bottom_right);

// Two-pixel edges, drawn inside `rect`, which is then shrunk by two on every side.
void RaisedEdge(HDC dc, RECT* rect);  // a button standing out
void SunkenEdge(HDC dc, RECT* rect);  // an entry field set into the face

// A push button's face: raised, or pressed in (a shadow frame), with the black frame of the
// default button around it. `rect` shrinks to the area inside the edges.
enum class ButtonLook { Raised, Pushed };
void ButtonFace(HDC dc, RECT* rect, ButtonLook look, bool is_default);

// A small downward triangle centred in `rect`, in system colour `index`.
void DownArrow(HDC dc, const RECT& rect, int index);
// A check mark with its top-left corner at (x, y), 7 × 7 pixels.
void CheckMark(HDC dc, int x, int y, int index);

// Draws text with DrawTextA in `font`, transparent; a disabled control's text is engraved
// (gray over a highlight offset by one pixel). `color` is used when enabled.
enum class Enabled { No, Yes };
void ControlText(HDC dc, HFONT font, const char* text, RECT rect, UINT format, Enabled enabled,
                 COLORREF color);

}  // namespace platform::controls
