#include "filedialog/dialog_layout.h"

#include <array>
#include <cstring>

#include "filedialog/dialog_geometry.h"

namespace vellumark {
namespace {

// The frame's children as the layout found them, before anything moved.
struct ChildTable {
  std::array<HWND, kLayoutChildLimit> handles{};
  std::array<RECT, kLayoutChildLimit> rects{};  // window rectangles, screen coordinates
  int count = 0;
  int list_box = -1;  // table position of the list box, or -1
};

// Records the children in the window system's order. False when the table fills up: a frame
// that busy is not ours to rearrange.
bool RecordChildren(const CWnd& frame, ChildTable& table) {
  for (HWND child = ::GetWindow(frame.m_hWnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int i = table.count;
    table.handles[i] = child;
    ::GetWindowRect(child, &table.rects[i]);
    char class_name[100] = "";
    ::GetClassNameA(child, class_name, sizeof class_name);
    if (std::strstr(class_name, "ListBox") != nullptr) table.list_box = i;
    if (++table.count == kLayoutChildLimit) return false;
  }
  return true;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void LayOutDialogFrame(CWnd& frame, const CWnd& own, float width_fraction, float height_fraction) {
  const int cx = ::GetSystemMetrics(SM_CXSCREEN);
  const int cy = ::GetSystemMetrics(SM_CYSCREEN);
  ChildTable table;
  if (!RecordChildren(frame, table) || table.list_box < 0) return;

  const LONG frame_width = FrameWidth(width_fraction, cx);
  const LONG frame_height = FrameHeight(height_fraction, cy);
  frame.SetWindowPos(&CWnd::wndTop, 0, 0, frame_width, frame_height, SWP_NOMOVE);

  const RECT& list_on_screen = table.rects[table.list_box];
  RECT list = list_on_screen;
  own.ScreenToClient(&list);
  ::SetWindowPos(table.handles[table.list_box], HWND_TOP, 0, 0,
                 ListBoxWidth(frame_width, list.left), ListBoxHeight(frame_height, cy),
                 SWP_NOMOVE);

  for (int i = 0; i < table.count; ++i) {
    if (i == table.list_box) continue;
    const LONG gap = table.rects[i].top - list_on_screen.bottom;
    if (gap <= 0) continue;
    RECT r = table.rects[i];
    own.ScreenToClient(&r);
    ::MoveWindow(table.handles[i], r.left, TopBelowListBox(frame_height, cy, gap), Width(r),
                 Height(r), TRUE);
  }
}

}  // namespace vellumark
