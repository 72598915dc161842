// Files dragged from another program onto the layer's windows, by the XDND messages of a drag
// source of ours on its own connection: the windows that take files (or whose ancestor does)
// accept with a copy and get WM_DROPFILES with the local paths and the point; everything else
// is answered "no", and a drag shows up as WM_FILEDRAGOVER / WM_FILEDRAGLEAVE. The display
// thread answers the source while the test's thread holds the windows.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/api.h"
#include "tests/platform_x11/x11_test_support.h"
#include "tests/platform_x11/xdnd_source.h"

namespace vellumark::x11test {
namespace {

// What a window heard of drags and drops.
struct Heard {
  HWND hwnd;
  UINT message;
  POINT point;                     // client coordinates
  std::vector<std::string> paths;  // WM_DROPFILES only
};

std::mutex heard_mutex;
std::vector<Heard> heard;
WNDPROC recording_proc = nullptr;

std::vector<Heard> HeardSoFar() {
  std::lock_guard lock(heard_mutex);
  return heard;
}

// Takes the drop messages before the recording window class sees them, reading each drop
// whole and giving it back, as a program must.
LRESULT CALLBACK HearDrops(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Heard h{hwnd, message, {}, {}};
  switch (message) {
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wparam);
      const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        h.paths.push_back(path);
      }
      DragQueryPoint(drop, &h.point);
      DragFinish(drop);
      break;
    }
    case WM_FILEDRAGOVER:
      h.point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      break;
    case WM_FILEDRAGLEAVE:
      break;
    default:
      return CallWindowProcA(recording_proc, hwnd, message, wparam, lparam);
  }
  std::lock_guard lock(heard_mutex);
  heard.push_back(h);
  return 0;
}

using Offers = std::vector<XdndSource::Offer>;

class DropTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    {
      std::lock_guard lock(heard_mutex);
      heard.clear();
    }
    // A window that takes files, with a child that does not (a drop there goes to the window),
    // and beside it one that takes none.
    taker_ = Make("drop taker", {100, 100, 420, 340}, nullptr);
    child_ = Make(nullptr, {200, 20, 300, 120}, taker_);
    other_ = Make("drop refuser", {500, 100, 760, 340}, nullptr);
    DragAcceptFiles(taker_, TRUE);
    ASSERT_NE(WaitUntilShown(probe_, taker_, "drop taker", look_), 0u);
    ASSERT_NE(WaitUntilShown(probe_, other_, "drop refuser", look_), 0u);
  }

  HWND Make(const char* title, const RECT& rect, HWND parent) {
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    HWND hwnd = Keep(MakeWindow(title, style, rect, &look_, parent, parent ? 7 : 0));
    recording_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HearDrops));
    return hwnd;
  }

  POINT OnScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
  }

  // Pumps until `count` drag and drop messages were heard; those.
  std::vector<Heard> WaitToHear(std::size_t count) {
    PumpUntil([&] { return HeardSoFar().size() >= count; }, 3000);
    platform::testing::PumpMessages();
    return HeardSoFar();
  }

  const std::string uri_list_ = "file:///tmp/holiday%20photo.jpg\r\nfile:///tmp/b.png\r\n";
  Look look_;
  HWND taker_ = nullptr, child_ = nullptr, other_ = nullptr;
};

TEST_F(DropTest, AWindowThatTakesFilesAcceptsACopyAndGetsThePathsWherePointed) {
  XdndSource source({{"text/uri-list", uri_list_}});
  ASSERT_TRUE(source.Ok());
  long version = 0;
  EXPECT_NE(source.AwareWindowAt(OnScreen(taker_, {10, 10}), &version), 0u);
  EXPECT_EQ(version, 5);

  const XdndSource::Answer over = source.MoveTo(OnScreen(taker_, {30, 40}));
  EXPECT_TRUE(over.answered && over.accepted) << "not accepted";
  EXPECT_EQ(over.action, "XdndActionCopy");
  // Over the child, which takes no files itself: the window takes the drop there.
  const XdndSource::Answer over_child = source.MoveTo(OnScreen(child_, {5, 5}));
  EXPECT_TRUE(over_child.accepted);
  const XdndSource::Answer dropped = source.Drop();
  EXPECT_TRUE(dropped.answered && dropped.accepted);
  EXPECT_EQ(dropped.action, "XdndActionCopy");
  EXPECT_EQ(source.Requested(), std::vector<std::string>{"text/uri-list"});

  const std::vector<Heard> got = WaitToHear(4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_FILEDRAGOVER);
  EXPECT_EQ(got[0].hwnd, taker_);
  EXPECT_EQ(got[0].point.x, 30);
  EXPECT_EQ(got[0].point.y, 40);
  EXPECT_EQ(got[1].message, WM_FILEDRAGOVER);
  EXPECT_EQ(got[1].point.x, 205);  // the child's (5, 5) in the window's client area
  EXPECT_EQ(got[2].message, WM_FILEDRAGLEAVE);
  EXPECT_EQ(got[3].message, WM_DROPFILES);
  EXPECT_EQ(got[3].hwnd, taker_);
  EXPECT_EQ(got[3].paths, (std::vector<std::string>{"/tmp/holiday photo.jpg", "/tmp/b.png"}));
  EXPECT_EQ(got[3].point.x, 205);
  EXPECT_EQ(got[3].point.y, 25);
}

TEST_F(DropTest, MoreThanThreeTypesAreReadFromTheTypeList) {
  XdndSource source(
      {{"text/plain", "a"}, {"UTF8_STRING", "a"}, {"STRING", "a"}, {"text/uri-list", uri_list_}});
  ASSERT_TRUE(source.Ok());
  EXPECT_TRUE(source.MoveTo(OnScreen(taker_, {30, 40})).accepted);
  EXPECT_TRUE(source.Drop().accepted);
  const std::vector<Heard> got = WaitToHear(3);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().message, WM_DROPFILES);
}

TEST_F(DropTest, WhatCannotBeDroppedIsAnsweredNoAndNothingArrives) {
  const struct {
    const char* name;
    Offers offers;
    HWND* window;
    bool status_accepted;  // the data is only known at the drop
  } cases[] = {
      {"text only", {{"text/plain", "/tmp/a.png"}, {"UTF8_STRING", "/tmp/a.png"}}, &taker_, false},
      {"a window that takes no files", {{"text/uri-list", uri_list_}}, &other_, false},
      {"web addresses only", {{"text/uri-list", "http://example.org/a.png\r\n"}}, &taker_, true},
      {"an empty list", {{"text/uri-list", "# nothing\r\n"}}, &taker_, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XdndSource source(c.offers);
    ASSERT_TRUE(source.Ok());
    const XdndSource::Answer over = source.MoveTo(OnScreen(*c.window, {30, 40}));
    EXPECT_TRUE(over.answered);
    EXPECT_EQ(over.accepted, c.status_accepted);
    EXPECT_EQ(over.action, c.status_accepted ? "XdndActionCopy" : "");
    // A source may drop all the same; the answer stays no.
    const XdndSource::Answer dropped = source.Drop();
    EXPECT_TRUE(dropped.answered);
    EXPECT_FALSE(dropped.accepted);
    EXPECT_EQ(dropped.action, "");
  }
  platform::testing::PumpMessages();
  for (const Heard& h : HeardSoFar()) EXPECT_NE(h.message, WM_DROPFILES);
}

TEST_F(DropTest, ADisabledWindowTakesNoDropAndALeftDragIsToldSo) {
  XdndSource source({{"text/uri-list", uri_list_}});
  ASSERT_TRUE(source.Ok());
  EXPECT_TRUE(source.MoveTo(OnScreen(taker_, {30, 40})).accepted);
  source.Leave();
  const std::vector<Heard> got = WaitToHear(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].message, WM_FILEDRAGLEAVE);

  EnableWindow(taker_, FALSE);
  EXPECT_FALSE(source.MoveTo(OnScreen(taker_, {30, 40})).accepted);
  EXPECT_FALSE(source.Drop().accepted);
  EnableWindow(taker_, TRUE);
}

}  // namespace
}  // namespace vellumark::x11test
