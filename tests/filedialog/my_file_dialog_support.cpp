/*
 * Runs the previewing dialog under a test's script and checks what it shows. Once the dialog is
 * initialised, ScriptedDialog hooks the file view to record its commands and starts the script,
 * whose steps then arrive as timer messages inside the modal loop. Those steps use the free
 * functions to find controls, pick points to click and check the layout. For the preview, a
 * reference pane is rendered into a bitmap in memory with the program's own drawing functions and
 * compared pixel by pixel with the real one.
 */
#include "my_file_dialog_support.h"

#include <gtest/gtest.h>

#include "filedialog/image_renderer.h"
#include "filedialog/preview_pane.h"
#include "platform/testing/testing.h"

namespace vellumark::dialog_test {

ScriptedDialog::ScriptedDialog(open_dialog_test::Script& script, const std::string& folder)
    : MyFileDialog(TRUE, nullptr, nullptr, kFlags, kAllFiles, nullptr),
      script_(script),
      folder_(folder) {
  // The structure keeps a pointer into `folder_`, the dialog's own copy, so that string must not
  // change while the dialog runs.
  m_ofn.lpstrInitialDir = folder_.c_str();
}

void ScriptedDialog::OnInitDone() {
  MyFileDialog::OnInitDone();
  // Watch the file view before the deferred initialisation picks its view.
  HWND view = ::GetDlgItem(::GetParent(m_hWnd), kFileViewId);
  // The object's address goes in before the procedure is swapped, because ViewProc fetches it for
  // whatever message comes first.
  SetWindowLongA(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  view_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewProc)));
  // Started last, so that the first step already finds the extended dialog and the hooked view.
  script_.Start(m_hWnd);
}

LRESULT ScriptedDialog::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // Timers the script does not claim go on to the dialog like any other message.
  if (message == WM_TIMER && script_.OnTimer(m_hWnd, wparam)) return 0;
  return MyFileDialog::WindowProc(message, wparam, lparam);
}

LRESULT CALLBACK ScriptedDialog::ViewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ScriptedDialog*>(GetWindowLongA(hwnd, GWLP_USERDATA));
  // Commands are recorded and still passed on, so the view really changes.
  if (message == WM_COMMAND) self->view_commands.push_back(wparam);
  return CallWindowProcA(self->view_proc_, hwnd, message, wparam, lparam);
}

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

RECT InFrame(HWND frame, int id) {
  RECT r = WindowRectOf(GetDlgItem(frame, id));
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(frame, &a);
  ScreenToClient(frame, &b);
  return {a.x, a.y, b.x, b.y};
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

POINT ViewButtonPoint(HWND frame) {
  HWND toolbar = GetDlgItem(frame, ctl1);
  const auto count = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
  RECT r{};
  // TB_GETITEMRECT takes a button's index, not its command identifier, and answers in the
  // toolbar's client coordinates, hence the conversion below.
  SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
               reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(toolbar, &p);
  return p;
}

POINT CheckBoxPoint(HWND frame) {
  const RECT r = WindowRectOf(GetDlgItem(frame, kPreviewCheckId));
  return {r.left + 8, (r.top + r.bottom) / 2};
}

std::vector<std::uint32_t> ExpectedPane(const char* path, int width, int height) {
  BITMAPINFO info{};
  // The negative height puts the top row first in memory. At 32 bits a pixel the rows have no
  // padding, so width × height values can be copied in one go.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECT box{0, 0, width, height};
  // The empty pane goes down first because a fitted picture may leave margins in which it stays
  // visible.
  DrawEmptyPane(dc, box);
  if (path != nullptr) {
    EXPECT_EQ(DrawImageFile(path, dc, &box), 1) << path;
  }
  const auto* first = static_cast<const std::uint32_t*>(bits);
  // The pixels belong to the bitmap, so they are copied out before it is deleted.
  std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

std::string PaneDifference(const std::vector<std::uint32_t>& pixels, int width, int height,
                           const char* path) {
  const std::vector<std::uint32_t> expected = ExpectedPane(path, width, height);
  if (pixels.size() != expected.size()) return "the pane has another size";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The top byte carries no colour in this format and is left out of the comparison.
    if ((pixels[i] & 0x00FFFFFF) != (expected[i] & 0x00FFFFFF)) {
      // In a pane 276 wide, index 600 is pixel 48,2, since 600 = 2 × 276 + 48.
      return "pixel " + std::to_string(i % width) + "," + std::to_string(i / width);
    }
  }
  return "";
}

std::string PaneDifference(HWND frame, const char* path) {
  const platform::testing::Pixels pane =
      platform::testing::ReadWindowPixels(GetDlgItem(frame, kPreviewPaneId));
  return PaneDifference(pane.bgrx, pane.width, pane.height, path);
}

namespace {

// Rectangles that merely share an edge do not overlap: their intersection is empty.
bool Overlap(const RECT& a, const RECT& b) {
  RECT i;
  return IntersectRect(&i, &a, &b) != FALSE;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void ExpectControlsUsable(HWND frame, const std::string& screen) {
  const RECT check = InFrame(frame, kPreviewCheckId);
  const RECT pane = InFrame(frame, kPreviewPaneId);
  RECT client{};
  GetClientRect(frame, &client);
  // The rectangles compared here are all in the frame's client coordinates.
  for (const int id : {stc4, cmb2, ctl1, lst2, stc3, edt1, stc2, cmb1, IDOK, IDCANCEL}) {
    const RECT r = InFrame(frame, id);
    EXPECT_TRUE(Contains(client, r)) << screen << ": " << id << " at " << Describe(r);
    EXPECT_FALSE(Overlap(r, pane)) << screen << ": " << id << " at " << Describe(r);
    EXPECT_FALSE(Overlap(r, check)) << screen << ": " << id << " at " << Describe(r);
  }
  // The view button is whole on its toolbar.
  HWND toolbar = GetDlgItem(frame, ctl1);
  RECT button{}, bar{};
  const auto last = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0) - 1;
  SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&button));
  // Button and bar are both in the toolbar's own client coordinates, so they compare directly.
  GetClientRect(toolbar, &bar);
  EXPECT_TRUE(Contains(bar, button)) << screen << ": view button at " << Describe(button);
}

}  // namespace vellumark::dialog_test
