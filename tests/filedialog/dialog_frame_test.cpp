// The extension's work on the dialog's frame window, on frames made for the test with the
// children the walks look for: the enlarged layout, the view command and the view button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedialog/dialog_layout.h"
#include "filedialog/frame_controls.h"
#include "filedialog/view_button_picture.h"
#include "platform/api.h"
#include "platform/controls/resources.h"
#include "platform/framework/wnd.h"
#include "platform/testing/testing.h"

namespace vellumark {
namespace {

constexpr float kWidth = 0.9f;
constexpr float kHeight = 0.83f;

// WM_COMMANDs that reached a test window: which window, and the first parameter.
struct Command {
  HWND to;
  WPARAM wparam;
};
std::vector<Command> g_commands;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_commands.push_back({hwnd, wparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Register(const char* class_name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = class_name;
  RegisterClassExA(&wc);  // fails harmlessly when an earlier test registered it
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A rectangle in the frame's client coordinates.
RECT ClientRectOf(HWND frame, HWND child) {
  RECT r = WindowRect(child);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(frame, &a);
  ScreenToClient(frame, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// A captioned frame at 100, 100 (500 × 400) on a 1024 × 768 screen, with the dialog's own window
// (control 0) as the first child, an empty window at the client origin.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless(1024, 768);
    for (const char* name : {"TestFrame", "TestChild", "mylistbox", "MyListBoxPlus", "XListBox",
                             "SHELLDLL_DefView_Test", "MyToolbarWindow32"}) {
      Register(name);
    }
    g_commands.clear();
    frame_ = CreateWindowExA(0, "TestFrame", "Open", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             100, 100, 500, 400, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    ASSERT_NE(frame_, nullptr);
    own_hwnd_ = Add("TestChild", {0, 0, 0, 0}, 0);
    own_.Attach(own_hwnd_);
  }
  void TearDown() override {
    own_.Detach();
    DestroyWindow(frame_);
    platform::controls::UnregisterBitmapResource(kViewButtonBitmap);
  }

  // A child of the frame at `rect` (client coordinates).
  HWND Add(const char* class_name, RECT rect, int id, DWORD style = WS_VISIBLE) {
    return CreateWindowExA(0, class_name, "", WS_CHILD | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, frame_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  }

  void LayOut() {
    CWnd* frame = CWnd::FromHandle(frame_);
    LayOutDialogFrame(*frame, own_, kWidth, kHeight);
  }

  HWND frame_ = nullptr;
  HWND own_hwnd_ = nullptr;
  CWnd own_;
};

TEST_F(FrameTest, LayoutGrowsFrameAndListBoxAndMovesWhatLiesBelow) {
  const HWND label = Add("Static", {10, 5, 80, 25}, 1091);
  const HWND list = Add("ListBox", {10, 40, 310, 240}, 1120, 0);  // hidden, as the dialog's is
  const HWND beside = Add("Button", {320, 100, 400, 123}, 1);
  const HWND level = Add("Edit", {10, 240, 200, 260}, 1152);       // top on the list's bottom
  const HWND one_below = Add("Edit", {10, 241, 200, 261}, 1153);
  const HWND eight_below = Add("Button", {220, 248, 300, 271}, 2);
  const HWND far_below = Add("Static", {10, 280, 200, 300}, 1090);
  const RECT frame_before = WindowRect(frame_);

  LayOut();

  // 921 × 637 on 1024 × 768, where it was.
  const RECT frame_after = WindowRect(frame_);
  EXPECT_EQ(frame_after.left, frame_before.left);
  EXPECT_EQ(frame_after.top, frame_before.top);
  EXPECT_EQ(frame_after.right - frame_after.left, 921);
  EXPECT_EQ(frame_after.bottom - frame_after.top, 637);
  // trunc(0.65 × 921 - 10) = 588 wide, trunc(637 - 0.28 × 768) = 421 high, where it was.
  const RECT list_after = ClientRectOf(frame_, list);
  EXPECT_EQ(list_after.left, 10);
  EXPECT_EQ(list_after.top, 40);
  EXPECT_EQ(list_after.right - list_after.left, 588);
  EXPECT_EQ(list_after.bottom - list_after.top, 421);

  struct Expected {
    const char* what;
    HWND control;
    RECT rect;
  };
  // New tops: trunc(637 - 0.2 × 768 + gap) = trunc(483.4 + gap).
  const Expected expected[] = {
      {"label above", label, {10, 5, 80, 25}},
      {"button beside the list", beside, {320, 100, 400, 123}},
      {"top on the list's bottom stays", level, {10, 240, 200, 260}},
      {"one pixel lower moves", one_below, {10, 484, 200, 504}},
      {"eight pixels lower", eight_below, {220, 491, 300, 514}},
      {"forty pixels lower", far_below, {10, 523, 200, 543}},
      {"the own window", own_hwnd_, {0, 0, 0, 0}},
  };
  for (const Expected& e : expected) {
    const RECT r = ClientRectOf(frame_, e.control);
    EXPECT_EQ(r.left, e.rect.left) << e.what;
    EXPECT_EQ(r.top, e.rect.top) << e.what;
    EXPECT_EQ(r.right, e.rect.right) << e.what;
    EXPECT_EQ(r.bottom, e.rect.bottom) << e.what;
  }
}

struct MatchCase {
  const char* what;
  std::vector<const char*> classes;  // children in walk order, each 200 high at the top
  int resized;                       // the index of the one taken for the list box, or -1
};

TEST_F(FrameTest, ListBoxIsTheLastChildWhoseClassContainsListBox) {
  const MatchCase cases[] = {
      {"the dialog's list box", {"Static", "ListBox"}, 1},
      {"a name that contains it", {"Static", "MyListBoxPlus"}, 1},
      {"small letters are not it", {"mylistbox"}, -1},
      {"nor is a combo box's list", {"ComboLBox"}, -1},
      {"the later of two wins", {"ListBox", "XListBox", "Static"}, 1},
      {"the later of two wins, either way", {"XListBox", "ListBox"}, 1},
  };
  for (const MatchCase& c : cases) {
    TearDown();
    SetUp();
    std::vector<HWND> children;
    for (const char* name : c.classes) children.push_back(Add(name, {10, 40, 110, 240}, 1120));
    const RECT frame_before = WindowRect(frame_);
    LayOut();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const RECT r = WindowRect(children[i]);
      EXPECT_EQ(r.right - r.left, static_cast<int>(i) == c.resized ? 588 : 100)
          << c.what << ", child " << i;
    }
    const RECT frame_after = WindowRect(frame_);
    EXPECT_EQ(frame_after.right - frame_after.left,
              c.resized >= 0 ? 921 : frame_before.right - frame_before.left)
        << c.what;
  }
}

TEST_F(FrameTest, FortyNineChildrenAreLaidOutFiftyAreNot) {
  for (const int children : {49, 50}) {
    TearDown();
    SetUp();
    // The own window is the first; then the list box, then statics up to the count.
    const HWND list = Add("ListBox", {10, 40, 110, 240}, 1120);
    for (int i = 3; i < children; ++i) Add("Static", {10, 250, 50, 260}, 2000 + i);
    const HWND last = Add("Static", {10, 250, 50, 260}, 3000);
    LayOut();
    const bool laid_out = children == 49;
    EXPECT_EQ(WindowRect(frame_).right - WindowRect(frame_).left, laid_out ? 921 : 500) << children;
    EXPECT_EQ(WindowRect(list).right - WindowRect(list).left, laid_out ? 588 : 100) << children;
    EXPECT_EQ(ClientRectOf(frame_, last).top, laid_out ? 493 : 250) << children;
  }
}

TEST_F(FrameTest, ViewCommandGoesToTheFirstFileViewAmongTheFirstFifty) {
  const HWND first = Add("SHELLDLL_DefView_Test", {0, 0, 10, 10}, 1121);
  Add("SHELLDLL_DefView", {0, 0, 10, 10}, 1122);
  EXPECT_EQ(SendViewCommand(frame_, kThumbnailViewCommand), 1);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].to, first);
  EXPECT_EQ(g_commands[0].wparam, static_cast<WPARAM>(kThumbnailViewCommand));

  // The 51st child is not looked at.
  TearDown();
  SetUp();
  for (int i = 1; i < 50; ++i) Add("Static", {0, 0, 10, 10}, 2000 + i);
  Add("SHELLDLL_DefView", {0, 0, 10, 10}, 1121);
  EXPECT_EQ(SendViewCommand(frame_, kListViewCommand), 0);
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(SendViewCommand(nullptr, kListViewCommand), 0);
}

TEST_F(FrameTest, ViewButtonGoesAfterTheLastButtonWithItsPictureAndReachesTheFrame) {
  // A class that merely contains the name comes first and is passed over.
  Add("MyToolbarWindow32", {0, 0, 10, 10}, 1183);
  const HWND toolbar = Add("ToolbarWindow32", {200, 4, 400, 30}, 1184, WS_VISIBLE | TBSTYLE_FLAT);
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP history{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
  SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&history));
  TBBUTTON back{HIST_BACK, 40961, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
  SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&back));
  const auto images = [toolbar] {
    return ImageList_GetImageCount(
        reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
  };
  const int before = images();

  RegisterViewButtonPicture();
  AppendViewButton(frame_, GetModuleHandleA(nullptr));

  ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 2);
  TBBUTTON added{};
  SendMessageA(toolbar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&added));
  EXPECT_EQ(added.idCommand, 1168);
  EXPECT_EQ(added.iBitmap, before);  // the picture just added, the list's last
  EXPECT_EQ(images(), before + 1);
  EXPECT_EQ(added.fsState, TBSTATE_ENABLED);

  // The button shows the picture: its yellow sun.
  platform::testing::PumpMessages();
  RECT item{};
  SendMessageA(toolbar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(toolbar);
  int yellow = 0;
  for (int y = item.top; y < item.bottom; ++y) {
    for (int x = item.left; x < item.right; ++x) yellow += pixels.ColorAt(x, y) == RGB(255, 255, 0);
  }
  const auto picture = platform::controls::FindBitmapResource(kViewButtonBitmap);
  ASSERT_NE(picture, nullptr);
  int suns = 0;
  for (const std::uint32_t pixel : picture->bgrx) suns += pixel == 0x00FFFF00;
  EXPECT_GT(suns, 0);
  EXPECT_EQ(yellow, suns);

  // A click on it reaches the frame as its command.
  g_commands.clear();
  POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(toolbar, &centre);
  platform::testing::Click(centre);
  platform::testing::PumpMessages();
  ASSERT_FALSE(g_commands.empty());
  EXPECT_EQ(g_commands.back().to, frame_);
  EXPECT_EQ(LOWORD(g_commands.back().wparam), 1168);
}

TEST_F(FrameTest, WithoutItsPictureTheViewButtonShowsTheToolbarsLastPicture) {
  const HWND toolbar = Add("ToolbarWindow32", {200, 4, 400, 30}, 1184, WS_VISIBLE | TBSTYLE_FLAT);
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP history{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
  const int first = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&history)));
  AppendViewButton(frame_, GetModuleHandleA(nullptr));
  TBBUTTON added{};
  ASSERT_TRUE(SendMessageA(toolbar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&added)));
  EXPECT_EQ(added.idCommand, 1168);
  EXPECT_EQ(added.iBitmap, first + 4) << "the history strip's fifth and last picture";
}

}  // namespace
}  // namespace vellumark
