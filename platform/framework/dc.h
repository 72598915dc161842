// CDC: a device context object around an HDC, with the drawing operations as members.
// CClientDC and CPaintDC (client_dc.h) get and give back the context of a window.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/object.h"
#include "platform/gdi/gdi.h"
#include "platform/window/user.h"

// A device context object: owns a context it created (CreateCompatibleDC), or wraps one it
// was given (Attach, FromHandle).
class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  CDC() = default;
  ~CDC() override;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }  // NOLINT
  HDC GetSafeHdc() const { return m_hDC; }

  // A temporary wrapper for `dc`, freed by CWnd::ReleaseDC or at the application's next idle.
  static CDC* FromHandle(HDC dc);
  static void DeleteTempMap();
  static void ForgetTemporary(CDC* dc);

  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // Fills with one colour; the context's brush and background colour are left as they were.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int width, int height, COLORREF color);
  // A frame of one 96-dpi pixel (Scaled(1) screen pixels): top and left edges in `top_left`,
  // bottom and right edges (with the top-right and bottom-left corners) in `bottom_right`.
  void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
  void Draw3dRect(int x, int y, int width, int height, COLORREF top_left, COLORREF bottom_right);
  void FillRect(LPCRECT rect, HBRUSH brush);

  BOOL TextOut(int x, int y, LPCSTR text, int length);
  BOOL TextOut(int x, int y, const CString& text);
  int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
  CSize GetTextExtent(LPCSTR text, int length) const;

  HGDIOBJ SelectObject(HGDIOBJ object);
  HGDIOBJ SelectStockObject(int index);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);

  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y,
              DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y,
                  int source_width, int source_height, DWORD rop);
  int SetStretchBltMode(int mode);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;

 private:
  bool owns_ = false;  // made by CreateCompatibleDC: deleted with the object
};
