// The layer's windows under a real window manager (openbox): frames and their extents, the
// client area where the program put it, dialog hints, closing through the manager, and moves
// the manager makes.
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform_x11/x11_test_support.h"
#include "tests/support/window_manager.h"

namespace vellumark::x11test {
namespace {

// Runs openbox on the test display for the length of one test.
class WindowManagerTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    ASSERT_FALSE(probe_.WindowManagerRunning()) << "another window manager runs on the display";
    manager_ = std::make_unique<testsupport::WindowManager>();
    ASSERT_TRUE(manager_->Started());
    ASSERT_TRUE(probe_.WaitForWindowManager(10000)) << "openbox did not start";
  }

  void TearDown() override {
    X11Test::TearDown();
    manager_.reset();
    // The backend notices that the manager has gone before the next test starts.
    PumpUntil([] { return false; }, 200);
  }

  // The frame the layer has for `hwnd`: window rectangle minus client area.
  static RECT LayerFrame(HWND hwnd) {
    RECT window;
    GetWindowRect(hwnd, &window);
    const RECT client = ClientOnScreen(hwnd);
    return {client.left - window.left, client.top - window.top, window.right - client.right,
            window.bottom - client.bottom};
  }

  // Waits until the window manager has framed the window and the layer agrees with it.
  void ExpectFrameAgrees(HWND hwnd, XWindowId xid) {
    std::optional<RECT> extents;
    RECT frame{};
    EXPECT_TRUE(PumpUntil([&] {
      extents = probe_.FrameExtents(xid);
      frame = LayerFrame(hwnd);
      return extents && extents->left == frame.left && extents->top == frame.top &&
             extents->right == frame.right && extents->bottom == frame.bottom;
    }));
    ASSERT_TRUE(extents);
    EXPECT_GT(extents->top, 0) << "openbox draws a title bar";
    EXPECT_EQ(frame.left, extents->left);
    EXPECT_EQ(frame.top, extents->top);
    EXPECT_EQ(frame.right, extents->right);
    EXPECT_EQ(frame.bottom, extents->bottom);
  }

  void ExpectAtClient(HWND hwnd, XWindowId xid) {
    const RECT client = ClientOnScreen(hwnd);
    auto geometry = probe_.GeometryOf(xid);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->rect.left, client.left);
    EXPECT_EQ(geometry->rect.top, client.top);
    EXPECT_EQ(geometry->rect.right, client.right);
    EXPECT_EQ(geometry->rect.bottom, client.bottom);
  }

  std::unique_ptr<testsupport::WindowManager> manager_;
};

TEST_F(WindowManagerTest, FramedWindowKeepsItsClientAreaWhereTheProgramPutIt) {
  const Look look{RGB(60, 70, 200), {0, 0, 12, 12}, RGB(255, 255, 0)};
  HWND hwnd = Keep(MakeWindow("Framed", WS_OVERLAPPEDWINDOW, {300, 200, 700, 500}, &look));
  ShowWindow(hwnd, SW_SHOW);
  const XWindowId xid = WaitUntilShown(probe_, hwnd, "Framed", look);
  ASSERT_NE(xid, 0u);
  ExpectFrameAgrees(hwnd, xid);
  // The window rectangle starts where the program asked; the client area sits inside the frame.
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 300);
  EXPECT_EQ(window.top, 200);
  ExpectAtClient(hwnd, xid);
  EXPECT_EQ(FirstDifference(probe_, ClientOnScreen(hwnd), look), "");

  // Moved and resized by the program, the framed window goes exactly where it was told.
  SetWindowPos(hwnd, nullptr, 420, 260, 300, 200, SWP_NOZORDER);
  const RECT client = ClientOnScreen(hwnd);
  EXPECT_TRUE(PumpUntil([&] {
    auto g = probe_.GeometryOf(xid);
    return g && g->rect.left == client.left && g->rect.top == client.top &&
           g->rect.right == client.right && g->rect.bottom == client.bottom;
  }));
  ExpectAtClient(hwnd, xid);
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 420);
  EXPECT_EQ(window.top, 260);
  EXPECT_EQ(window.right, 720);
  EXPECT_EQ(window.bottom, 460);
  EXPECT_TRUE(PumpUntil([&] { return FirstDifference(probe_, client, look).empty(); }));
}

TEST_F(WindowManagerTest, OwnedDialogIsTransientFixedInSizeAndFramed) {
  const Look look{RGB(210, 210, 210), {}, 0};
  HWND owner = Keep(MakeWindow("Owner", WS_OVERLAPPEDWINDOW, {100, 100, 600, 500}, &look));
  ShowWindow(owner, SW_SHOW);
  const XWindowId owner_xid = WaitUntilShown(probe_, owner, "Owner", look);
  HWND dialog = Keep(MakeWindow("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                {200, 200, 420, 340}, &look, owner));
  ShowWindow(dialog, SW_SHOW);
  const XWindowId dialog_xid = WaitUntilShown(probe_, dialog, "Dialog", look);
  ASSERT_NE(owner_xid, 0u);
  ASSERT_NE(dialog_xid, 0u);

  EXPECT_EQ(probe_.TransientFor(dialog_xid), owner_xid);
  const auto types = probe_.WindowTypes(dialog_xid);
  EXPECT_NE(std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG"), types.end());
  const auto hints = probe_.NormalHints(dialog_xid);
  const RECT client = ClientOnScreen(dialog);
  EXPECT_TRUE(hints.fixed);
  EXPECT_EQ(hints.min_width, client.right - client.left);
  EXPECT_EQ(hints.min_height, client.bottom - client.top);
  // A sizable window has no such limits.
  EXPECT_FALSE(probe_.NormalHints(owner_xid).fixed);
  ExpectFrameAgrees(dialog, dialog_xid);
  ExpectAtClient(dialog, dialog_xid);
}

// The desktop's window manager may be replaced by another, end, and start again while the program
// runs: its windows stay where they are, the dialog above its owner, and the layer agrees.
TEST_F(WindowManagerTest, WindowsStayInPlaceWhenTheManagerIsReplacedEndsAndComesBack) {
  const Look look{RGB(200, 230, 200), {}, 0};
  HWND owner = Keep(MakeWindow("Owner", WS_OVERLAPPEDWINDOW, {100, 100, 600, 500}, &look));
  ShowWindow(owner, SW_SHOW);
  const XWindowId owner_xid = WaitUntilShown(probe_, owner, "Owner", look);
  HWND dialog = Keep(MakeWindow("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                {200, 200, 420, 340}, &look, owner));
  ShowWindow(dialog, SW_SHOW);
  const XWindowId dialog_xid = WaitUntilShown(probe_, dialog, "Dialog", look);
  ASSERT_NE(owner_xid, 0u);
  ASSERT_NE(dialog_xid, 0u);
  ExpectFrameAgrees(dialog, dialog_xid);
  const RECT owner_client = ClientOnScreen(owner);
  const RECT dialog_client = ClientOnScreen(dialog);

  const auto in_place = [&](HWND hwnd, XWindowId xid, const RECT& client) {
    const auto geometry = probe_.GeometryOf(xid);
    const RECT layer = ClientOnScreen(hwnd);
    return geometry && geometry->viewable && EqualRect(&geometry->rect, &client) &&
           EqualRect(&layer, &client);
  };
  // While one manager hands over to another, frames come and go: wait for the layer to agree
  // with a frame the new one drew.
  const auto framed_again = [&](XWindowId old_frame) {
    return PumpUntil([&] {
      const auto extents = probe_.FrameExtents(dialog_xid);
      const RECT frame = LayerFrame(dialog);
      const XWindowId holder = probe_.OnRootHolding(dialog_xid);
      return probe_.WindowManagerRunning() && extents && extents->top > 0 &&
             EqualRect(&*extents, &frame) && holder != dialog_xid && holder != old_frame;
    });
  };
  const auto expect_in_place = [&](const char* when) {
    EXPECT_TRUE(PumpUntil([&] {
      return in_place(owner, owner_xid, owner_client) && in_place(dialog, dialog_xid, dialog_client);
    })) << when;
    EXPECT_TRUE(probe_.StackedAbove(dialog_xid, owner_xid)) << when;
    // Reframed or set free, the window is exposed and painted again.
    std::string difference;
    EXPECT_TRUE(PumpUntil([&] {
      difference = FirstDifference(probe_, dialog_client, look);
      return difference.empty();
    })) << when << ": " << difference;
  };

  const XWindowId first_frame = probe_.OnRootHolding(dialog_xid);
  auto replacing = std::make_unique<testsupport::WindowManager>(true);
  ASSERT_TRUE(replacing->Started());
  EXPECT_TRUE(framed_again(first_frame)) << "replaced";
  manager_ = std::move(replacing);
  expect_in_place("replaced");

  manager_.reset();
  ASSERT_TRUE(PumpUntil([&] { return !probe_.WindowManagerRunning(); }));
  expect_in_place("without a window manager");

  manager_ = std::make_unique<testsupport::WindowManager>();
  ASSERT_TRUE(probe_.WaitForWindowManager(10000));
  EXPECT_TRUE(framed_again(0)) << "started again";
  expect_in_place("started again");
}

TEST_F(WindowManagerTest, ClosingThroughTheWindowManagerSendsClose) {
  const Look look{RGB(255, 250, 240), {}, 0};
  HWND hwnd = Keep(MakeWindow("Close me", WS_OVERLAPPEDWINDOW, {150, 150, 450, 350}, &look));
  ShowWindow(hwnd, SW_SHOW);
  const XWindowId xid = WaitUntilShown(probe_, hwnd, "Close me", look);
  ASSERT_NE(xid, 0u);
  ForgetMessages();
  probe_.AskWindowManagerToClose(xid);
  ASSERT_TRUE(PumpUntil([&] { return !SeenMessages(WM_CLOSE).empty(); }));
  EXPECT_EQ(SeenMessages(WM_CLOSE)[0].hwnd, hwnd);
}

TEST_F(WindowManagerTest, WindowTheManagerFocusesBecomesTheActiveWindow) {
  const Look look{RGB(180, 180, 250), {}, 0};
  HWND first = Keep(MakeWindow("First", WS_OVERLAPPEDWINDOW, {100, 100, 400, 300}, &look));
  ShowWindow(first, SW_SHOW);
  const XWindowId first_xid = WaitUntilShown(probe_, first, "First", look);
  HWND second = Keep(MakeWindow("Second", WS_OVERLAPPEDWINDOW, {500, 100, 800, 300}, &look));
  ShowWindow(second, SW_SHOW);
  const XWindowId second_xid = WaitUntilShown(probe_, second, "Second", look);
  ASSERT_NE(second_xid, 0u);
  ASSERT_NE(first_xid, 0u);
  // The manager focuses each window as it maps it, some time after the window shows; the
  // user picks another window only once the newest one has the keyboard, and the layer
  // follows the manager there whatever order it heard of the two focus changes in.
  ASSERT_TRUE(PumpUntil([&] {
    return probe_.FocusedWindow() == second_xid && GetForegroundWindow() == second;
  })) << "X focus 0x" << std::hex << probe_.FocusedWindow() << ", second 0x" << second_xid;

  probe_.AskWindowManagerToActivate(first_xid);
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == first; }));
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WindowManagerTest, MoveByTheWindowManagerMovesTheLayerWindow) {
  const Look look{RGB(100, 200, 100), {}, 0};
  HWND hwnd = Keep(MakeWindow("Moved by WM", WS_OVERLAPPEDWINDOW, {150, 150, 450, 350}, &look));
  ShowWindow(hwnd, SW_SHOW);
  const XWindowId xid = WaitUntilShown(probe_, hwnd, "Moved by WM", look);
  ASSERT_NE(xid, 0u);
  ExpectFrameAgrees(hwnd, xid);
  const RECT before = ClientOnScreen(hwnd);
  ForgetMessages();
  probe_.AskWindowManagerToMove(xid, 480, 360);
  EXPECT_TRUE(PumpUntil([&] {
    const RECT now = ClientOnScreen(hwnd);
    return now.left == 480 && now.top == 360;
  })) << "client at " << ClientOnScreen(hwnd).left << ", " << ClientOnScreen(hwnd).top;
  const RECT after = ClientOnScreen(hwnd);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  ExpectAtClient(hwnd, xid);
  ExpectFrameAgrees(hwnd, xid);
  // The window heard of it the usual way.
  bool moved = false;
  for (const Seen& s : SeenMessages(WM_MOVE)) {
    moved = moved || (s.hwnd == hwnd && GET_X_LPARAM(s.lparam) == 480 && GET_Y_LPARAM(s.lparam) == 360);
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(PumpUntil([&] { return FirstDifference(probe_, after, look).empty(); }));
}

}  // namespace
}  // namespace vellumark::x11test
