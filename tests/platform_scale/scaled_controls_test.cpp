// The controls drawn at the factor this program runs at (VELLUMARK_SCALE): a check box's box,
// lines and tick, a button's raised edge, a scroll bar and its arrow, the toolbar's pictures
// enlarged one by one as pixel art, and a pop-up menu's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/api.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/controls/resources.h"
#include "platform/controls/standard_images.h"
#include "platform/gdi/pixel_art_scale.h"
#include "platform/testing/testing.h"
#include "platform/window/scale.h"

namespace {

using platform::Scaled;
using platform::testing::Pixels;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A dialog-gray window for the controls of one test, on a fresh headless screen.
class ScaledControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless(1600, 1200);
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = ParentProc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = "ScaledControlsParent";
      return RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindowExA(0, "ScaledControlsParent", "controls", WS_POPUP | WS_VISIBLE, 0, 0,
                              1200, 900, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }

  void TearDown() override {
    DestroyWindow(parent_);
    platform::testing::PumpMessages();
  }

  HWND Add(const char* class_name, const char* text, DWORD style, RECT r, DWORD ex_style = 0) {
    HWND control = CreateWindowExA(ex_style, class_name, text, style | WS_CHILD | WS_VISIBLE, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, parent_, nullptr,
                                   nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return control;
  }

  // The parent's pixels once everything has painted.
  Pixels Painted() {
    platform::testing::PumpMessages();
    return platform::testing::ReadWindowPixels(parent_);
  }

  HWND parent_ = nullptr;
};

// How many pixels from (x, y) on, stepping by (dx, dy), are of system colour `index`.
int RunOf(const Pixels& p, int x, int y, int dx, int dy, int index) {
  int n = 0;
  for (; x >= 0 && y >= 0 && x < p.width && y < p.height && p.ColorAt(x, y) == GetSysColor(index);
       x += dx, y += dy) {
    ++n;
  }
  return n;
}

TEST_F(ScaledControlsTest, CheckBoxBoxLinesAndTickAreDrawnAtTheScaledSize) {
  const int line = Scaled(1), box = Scaled(13);
  HWND check = Add("Button", "Preview", BS_AUTOCHECKBOX, {20, 20, 20 + Scaled(150), 20 + Scaled(20)});
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  const Pixels p = Painted();
  // The box's top-left corner: the first shadow pixel down the control's left column.
  int top = 20;
  while (top < 20 + Scaled(20) && p.ColorAt(20, top) != GetSysColor(COLOR_BTNSHADOW)) ++top;
  ASSERT_EQ(top, 20 + (Scaled(20) - box) / 2);
  // The outer frame's shadow runs along the top and down the left, all but its last line.
  EXPECT_EQ(RunOf(p, 20, top, 1, 0, COLOR_BTNSHADOW), box - line);
  EXPECT_EQ(RunOf(p, 20, top, 0, 1, COLOR_BTNSHADOW), box - line);
  EXPECT_EQ(RunOf(p, 20 + box - 1, top + box - 1, -1, 0, COLOR_BTNHIGHLIGHT), box);
  // Each of the two sunken lines is one scaled pixel thick.
  const int middle = 20 + box / 2;
  EXPECT_EQ(RunOf(p, 20 + line, middle, 1, 0, COLOR_3DDKSHADOW), line);
  EXPECT_EQ(RunOf(p, 20, middle, 1, 0, COLOR_BTNSHADOW), line);

  // The tick: a square of CheckMarkSize, columns a stroke tall, tops one pixel apart from
  // column to column (drawn at this size, not a 7-pixel tick stretched into stairs).
  const int size = Scaled(7), stroke = size * 3 / 7;
  std::vector<int> tops;
  int left = -1;
  for (int x = 20; x < 20 + box; ++x) {
    int first = -1, count = 0;
    for (int y = top; y < top + box; ++y) {
      if (p.ColorAt(x, y) != GetSysColor(COLOR_WINDOWTEXT)) continue;
      if (first < 0) first = y;
      ++count;
    }
    if (count == 0) continue;
    if (left < 0) left = x;
    EXPECT_EQ(count, stroke) << "column " << x;
    EXPECT_EQ(RunOf(p, x, first, 0, 1, COLOR_WINDOWTEXT), stroke) << "column " << x;
    tops.push_back(first);
  }
  ASSERT_EQ(static_cast<int>(tops.size()), size);
  EXPECT_EQ(left - 20, (box - 4 * line - size) / 2 + 2 * line);  // centred in the white
  for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(std::abs(tops[i] - tops[i - 1]), 1) << i;
  EXPECT_EQ(tops.back(), top + 2 * line + (box - 4 * line - size) / 2);  // the tick's high end
}

TEST_F(ScaledControlsTest, ButtonEdgesAreScaledLines) {
  const int line = Scaled(1);
  Add("Button", "Cancel", BS_PUSHBUTTON, {20, 20, 20 + Scaled(75), 20 + Scaled(23)});
  Add("Button", "Open", BS_DEFPUSHBUTTON, {20, 100, 20 + Scaled(75), 100 + Scaled(23)});
  const Pixels p = Painted();
  const int right = 20 + Scaled(75) - 1, mid = 20 + Scaled(23) / 2;
  EXPECT_EQ(RunOf(p, 20, mid, 1, 0, COLOR_BTNHIGHLIGHT), line);
  EXPECT_EQ(RunOf(p, right, mid, -1, 0, COLOR_3DDKSHADOW), line);
  EXPECT_EQ(RunOf(p, right - line, mid, -1, 0, COLOR_BTNSHADOW), line);
  EXPECT_EQ(RunOf(p, 20 + Scaled(30), 20 + Scaled(23) - 1, 0, -1, COLOR_3DDKSHADOW), line);
  // The default button's black frame adds one line outside the same edge.
  const int def_mid = 100 + Scaled(23) / 2;
  EXPECT_EQ(RunOf(p, 20, def_mid, 1, 0, COLOR_WINDOWFRAME), line);
  EXPECT_EQ(RunOf(p, 20 + line, def_mid, 1, 0, COLOR_BTNHIGHLIGHT), line);
}

TEST_F(ScaledControlsTest, ScrollBarArrowButtonsAreScaledWideWithTrianglesDrawnAtThatSize) {
  const int line = Scaled(1), width = Scaled(16);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), width);
  HWND list = Add("ListBox", "", LBS_NOTIFY | WS_VSCROLL, {20, 20, 20 + Scaled(200), 20 + Scaled(120)},
                  WS_EX_CLIENTEDGE);
  for (int i = 0; i < 40; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("picture.png"));
  const Pixels p = Painted();
  // The up arrow is a square just inside the sunken edge; its bottom line spans the bar's width.
  const int bar_right = 20 + Scaled(200) - 2 * line, bar_top = 20 + 2 * line;
  const int bottom = bar_top + width - 1;
  EXPECT_EQ(RunOf(p, bar_right - 1, bottom, -1, 0, COLOR_3DDKSHADOW), width);
  EXPECT_EQ(RunOf(p, bar_right - 1 - line, bottom - line, -1, 0, COLOR_BTNSHADOW), width - 2 * line);
  // The triangle: rows 1, 3, 5 ... pixels wide under one apex, Scaled(4) of them.
  std::vector<std::pair<int, int>> rows;  // first x and width of each row holding arrow pixels
  for (int y = bar_top; y < bottom; ++y) {
    for (int x = bar_right - width; x < bar_right; ++x) {
      if (p.ColorAt(x, y) != GetSysColor(COLOR_BTNTEXT)) continue;
      rows.emplace_back(x, RunOf(p, x, y, 1, 0, COLOR_BTNTEXT));
      break;
    }
  }
  ASSERT_EQ(static_cast<int>(rows.size()), Scaled(4));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].second, 2 * static_cast<int>(i) + 1) << "row " << i;
    EXPECT_EQ(rows[i].first, rows[0].first - static_cast<int>(i)) << "row " << i;
  }
}

// A program's picture strip: two 16 × 16 pictures, a diagonal over the key colour and a solid
// block, so a strip enlarged whole would let the block bleed into the diagonal's edge.
std::vector<std::uint32_t> ProgramStrip() {
  std::vector<std::uint32_t> strip(32 * 16, platform::controls::kTransparentBgrx);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x == y || x == y + 1) strip[static_cast<std::size_t>(y) * 32 + x] = 0x00008000;
      strip[static_cast<std::size_t>(y) * 32 + 16 + x] = 0x000000C0;
    }
  }
  return strip;
}

// Picture `index` of `toolbar`'s list as drawn over `background`.
std::vector<COLORREF> DrawnPicture(HWND toolbar, int index, int cell, COLORREF background) {
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, cell, cell);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  const RECT all{0, 0, cell, cell};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
  std::vector<COLORREF> out;
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) out.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

// What a picture (16 × 16 BGRX, cut from `strip` of `count`) should look like in a cell: each
// enlarged on its own as pixel art, the key colour showing the background.
std::vector<COLORREF> Expected(const std::vector<std::uint32_t>& strip, int count, int index, int cell,
                               COLORREF background) {
  std::vector<std::uint32_t> piece;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      piece.push_back(strip[static_cast<std::size_t>(y) * 16 * count + 16 * index + x] & 0xFFFFFF);
    }
  }
  std::vector<COLORREF> out;
  for (std::uint32_t bgrx : platform::gdi::EnlargePixelArt(piece, 16, 16, cell, cell)) {
    const COLORREF colour =
        RGB(static_cast<BYTE>(bgrx >> 16), static_cast<BYTE>(bgrx >> 8), static_cast<BYTE>(bgrx));
    out.push_back(bgrx == platform::controls::kTransparentBgrx ? background : colour);
  }
  return out;
}

TEST_F(ScaledControlsTest, ToolbarPicturesAreEnlargedOneByOneAsPixelArt) {
  const int cell = Scaled(16);
  constexpr UINT kStripId = 7301;
  ASSERT_TRUE(platform::controls::RegisterBitmapResource(kStripId, 32, 16, ProgramStrip()));
  HWND toolbar = Add("ToolbarWindow32", "", TBSTYLE_FLAT | CCS_NODIVIDER,
                     {20, 20, 20 + Scaled(200), 20 + Scaled(26)});
  auto add = [&](HINSTANCE from, UINT_PTR id) {
    TBADDBITMAP source{from, id};
    return static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&source)));
  };
  const int first_view = add(HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR);
  // Without a count the strip is cut into 16-pixel pictures: those of its source, not the cell.
  const int first_program = add(reinterpret_cast<HINSTANCE>(1), kStripId);
  ASSERT_GE(first_view, 0);
  ASSERT_GE(first_program, 0);
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
  EXPECT_EQ(cx, cell);
  EXPECT_EQ(cy, cell);
  EXPECT_EQ(ImageList_GetImageCount(images), first_program + 2);
  const auto size = static_cast<DWORD>(SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0));
  EXPECT_EQ(LOWORD(size), cell + Scaled(7));
  EXPECT_EQ(HIWORD(size), cell + Scaled(6));

  const COLORREF background = RGB(1, 2, 3);  // in no picture
  const platform::controls::StandardStrip* strip = platform::controls::StandardImages(IDB_VIEW_SMALL_COLOR);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(DrawnPicture(toolbar, first_view + VIEW_DETAILS, cell, background),
            Expected(strip->bgrx, strip->count, VIEW_DETAILS, cell, background));
  const std::vector<COLORREF> diagonal = DrawnPicture(toolbar, first_program, cell, background);
  EXPECT_EQ(diagonal, Expected(ProgramStrip(), 2, 0, cell, background));
  // Only the diagonal's green and the background: nothing from the neighbouring red block.
  for (COLORREF c : diagonal) EXPECT_TRUE(c == RGB(0, 0x80, 0) || c == background) << std::hex << c;
  platform::controls::UnregisterBitmapResource(kStripId);
}

TEST_F(ScaledControlsTest, PopupMenuRowsFollowTheScaledFont) {
  platform::controls::PopupMenuState state;
  state.items.resize(3);
  state.items[0].text = "&Open";
  state.items[1].flags = MF_SEPARATOR;
  state.items[2].text = "Select &all";
  platform::controls::LayOutPopupMenu(&state);
  ASSERT_EQ(state.rects.size(), 3u);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  DeleteDC(dc);
  // The row is the scaled font's line and scaled padding; the frame and separator scale too.
  EXPECT_GE(metrics.tmHeight, Scaled(12));
  EXPECT_EQ(state.rects[0].bottom - state.rects[0].top, metrics.tmHeight + Scaled(5));
  EXPECT_EQ(state.rects[1].bottom - state.rects[1].top, Scaled(8));
  EXPECT_EQ(state.rects[0].left, Scaled(3));
  EXPECT_EQ(state.rects[0].top, Scaled(3));
  EXPECT_EQ(state.size.cy, state.rects[2].bottom + Scaled(3));
  EXPECT_EQ(platform::controls::PopupMenuTextLeft(), Scaled(18));
}

}  // namespace
