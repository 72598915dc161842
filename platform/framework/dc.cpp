/*
 * Wraps the global drawing functions around one handle, and tracks in owns_ whether the destructor
 * must delete it. Of the methods here only CreateCompatibleDC sets that flag; Attach marks its
 * handle as borrowed. FromHandle serves bare handles with temporary objects kept in a map, which
 * last until DeleteTempMap or ForgetTemporary removes them. Most drawing methods pass straight on
 * to the global function of the same name.
 */
#include "platform/framework/dc.h"

#include <memory>
#include <unordered_map>

#include "platform/window/scale.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// Each thread has its own map, so one handle gets different temporary objects on different
// threads.
thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> t_temporary_dcs;

}  // namespace

CDC::~CDC() {
  if (owns_) DeleteDC();
}

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  // The lookup inserts an empty slot for a new handle, and later calls return the same object
  // while the entry lasts.
  auto& slot = t_temporary_dcs[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = dc;
  }
  return slot.get();
}

// Pointers that FromHandle gave out on this thread dangle after this.
void CDC::DeleteTempMap() { t_temporary_dcs.clear(); }

void CDC::ForgetTemporary(CDC* dc) {
  auto it = t_temporary_dcs.find(dc->m_hDC);
  // Another CDC may hold the same handle, so the object is compared as well as the key. Erasing
  // destroys `dc` itself, which the caller must not use afterwards.
  if (it != t_temporary_dcs.end() && it->second.get() == dc) t_temporary_dcs.erase(it);
}

BOOL CDC::Attach(HDC dc) {
  // A handle already held is not overwritten, so the caller must Detach or delete it first.
  if (m_hDC || !dc) return FALSE;
  m_hDC = dc;
  owns_ = false;
  return TRUE;
}

// The caller becomes responsible for the handle, even one that CreateCompatibleDC made here.
HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  owns_ = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  // A null source asks for a memory context compatible with the screen.
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  owns_ = m_hDC != nullptr;
  return owns_ ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  const BOOL deleted = ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  owns_ = false;
  return deleted;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // The right and bottom edges are exclusive: x 10 with width 5 fills columns 10 to 14.
  const RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, top_left,
             bottom_right);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF top_left,
                     COLORREF bottom_right) {
  // A line of the screen's width for one 96-dpi pixel, so that frames keep their weight.
  const int line = platform::Scaled(1);
  // The strips share no corner between the two colors. For 10 by 6 with a line of 1, the top
  // covers columns 0 to 8 and the left rows 0 to 4, so the top right and bottom left corners take
  // the bottom_right color.
  FillSolidRect(x, y, width - line, line, top_left);                 // top
  FillSolidRect(x, y, line, height - line, top_left);                // left
  FillSolidRect(x + width - line, y, line, height, bottom_right);    // right
  FillSolidRect(x, y + height - line, width, line, bottom_right);    // bottom
}

void CDC::FillRect(LPCRECT rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) {
  return ::TextOutA(m_hDC, x, y, text, length);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return TextOut(x, y, text.GetString(), text.GetLength());
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
  return ::DrawTextA(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32A(m_hDC, text, length, &size);
  return size;
}

// Returns the object selected before, which the caller selects back before deleting its own.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
HGDIOBJ CDC::SelectStockObject(int index) { return ::SelectObject(m_hDC, GetStockObject(index)); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y,
                 DWORD rop) {
  // A null source suits raster operations that read no source, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x,
                  source_y, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int source_x,
                     int source_y, int source_width, int source_height, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x,
                      source_y, source_width, source_height, rop);
}

int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
