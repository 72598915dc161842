// Drawing operations of the platform layer: device contexts, bitmaps and DIB sections, blits,
// pixels, fills, brushes, pens, system colours, fonts and text, with the platform's values.
#pragma once

#include "platform/types.h"

// Raster operations and stretch modes.
constexpr DWORD SRCCOPY = 0x00CC0020;
// By the platform's definition this and WHITENESS fill the destination without using source
// pixels.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Bitmaps.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;
// A COLORREF made of red, green and blue has a zero top byte, so this value cannot be mistaken for
// a real colour.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// Three 4-byte fields, two 2-byte ones and six more 4-byte ones make 40. A LONG as wide as the
// 8-byte long of 64-bit Linux would fail here.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first in memory, whereas a COLORREF keeps red in its low byte, so converting between
// them means swapping the two.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry, but a longer colour table runs on behind it. sizeof(BITMAPINFO)
  // therefore covers just the first colour.
  RGBQUAD bmiColors[1];
};

// The pointer makes the size depend on the target: with 8-byte pointers, 20 bytes of fields, 4 of
// padding and 8 of pointer make 32. Callers should use sizeof, not a fixed number.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// System colours (GetSysColor, and class brushes given as COLOR_x + 1).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Second names for the same indexes, so a switch cannot have a case for both names of a pair.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
// Pens and fonts continue the brushes' numbering, because GetStockObject takes an index and no
// kind.
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// Indexes 9 to 12 and 14 to 16 have no name here, so the stock objects do not form an unbroken
// range.
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Pens.
constexpr int PS_SOLID = 0;
// LineTo draws the even steps of the line and skips the odd ones.
constexpr int PS_DOT = 2;
// LineTo with this style still moves the current position and succeeds, but draws nothing.
constexpr int PS_NULL = 5;

// DrawTextA formats.
constexpr UINT DT_TOP = 0x0;
// Zero like DT_TOP, so it cannot be tested with a mask; it holds when neither DT_CENTER nor
// DT_RIGHT is set.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_HIDEPREFIX = 0x100000;

// ExtTextOutA options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Fonts.
constexpr int FW_NORMAL = 400;
// Font::Resolve treats weights from 600 up as bold, so 600 and 700 select the same face.
constexpr int FW_BOLD = 700;
// Counts the terminator, so a name has at most 31 characters; CreateFontIndirectA forces the last
// byte to zero.
constexpr int LF_FACESIZE = 32;

// Only lfHeight, lfWeight, lfItalic and lfFaceName decide which face and size a Font resolves to.
struct LOGFONTA {
  // Zero takes the size of DefaultGuiLogFont, and magnitudes above 2048 are cut to 2048.
  LONG lfHeight;  // negative: character height in pixels; positive: cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  // Any nonzero value means italic. CreateFontA reduces its DWORD to 0 or 1 first, since a plain
  // cast to BYTE would turn 0x100 into 0.
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

// Ends at tmWeight, where the platform's own structure has further fields, so the two differ in
// size.
struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

// Device contexts and objects.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Handle values are not reused, so a deleted handle never comes to name a newer object.
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
HGDIOBJ GetStockObject(int index);

// What a device context draws on. The logical dpi is the system's (GetDpiForSystem), the
// resolution the screen's.
enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSX = 88, LOGPIXELSY = 90 };
int GetDeviceCaps(HDC dc, int index);

// Blits and pixels.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Fills, brushes, pens, lines and system colours.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
HBRUSH CreateSolidBrush(COLORREF color);
// LineTo paints a square of `width` by `width` pixels at each step it draws.
HPEN CreatePen(int style, int width, COLORREF color);
// `previous` may be null; otherwise it receives the position from before the move.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Starts at the current position and leaves it at (x, y). With a solid pen of width 1, a line from
// (0, 0) to (3, 0) colours x = 0, 1 and 2.
BOOL LineTo(HDC dc, int x, int y);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Text.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// `spacing` (per-character advances) is not offered: the layout decides where glyphs go, so a
// call that passes it fails.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* spacing);
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Packs its arguments into a LOGFONTA for CreateFontIndirectA. A null `face` leaves the name
// empty, which selects the default face.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face);
// Null gives a null handle. The description is copied and no face is looked up yet, so an unknown
// face name still yields a handle.
HFONT CreateFontIndirectA(const LOGFONTA* font);

// Rectangles.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
// By the platform's rule the right and bottom edges lie outside: a rectangle from (0, 0) to (10,
// 10) holds (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* rect, POINT point);
