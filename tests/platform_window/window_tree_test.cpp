// The window tree: walking children in Z order, finding controls, class names, parents and
// owners, replacing procedures, and the order of the creation and destruction messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

// The tests build small trees with MakeTopLevel and MakeChild, change them through the window
// calls, and read the result back through GetWindow, GetParent and the like. Where order or
// delivery matters, they compare the message log, which holds creation traffic as well and is
// therefore cleared before the part under test. Tests that destroy a scoped window themselves rely
// on ScopedWindow checking IsWindow first. Classes registered by a single test are separate from
// the two that Reset provides.
class WindowTree : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Starts at the topmost child and follows GW_HWNDNEXT downwards, so the result runs from top to
// bottom of the Z order. A parent without children gives an empty vector.
std::vector<HWND> WalkChildren(HWND parent) {
  std::vector<HWND> walk;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) walk.push_back(h);
  return walk;
}

TEST_F(WindowTree, ChildWalkFollowsCreationOrderUntilZOrderChanges) {
  ScopedWindow top(MakeTopLevel({100, 100, 500, 400}));
  HWND a = MakeChild(top, {0, 0, 10, 10}, 1);
  HWND b = MakeChild(top, {0, 20, 10, 30}, 2);
  HWND c = MakeChild(top, {0, 40, 10, 50}, 3);
  EXPECT_EQ(WalkChildren(top), (std::vector<HWND>{a, b, c}));
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);

  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the Z order
  // changes.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WalkChildren(top), (std::vector<HWND>{c, a, b}));
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WalkChildren(top), (std::vector<HWND>{a, b, c}));
  // With a taken out of a, b, c the list is b, c; putting it back below b gives b, a, c.
  SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // insert after b
  EXPECT_EQ(WalkChildren(top), (std::vector<HWND>{b, a, c}));
  // SWP_NOZORDER leaves the order alone even with an insert-after window.
  SetWindowPos(c, HWND_TOP, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(WalkChildren(top), (std::vector<HWND>{b, a, c}));
}

TEST_F(WindowTree, DlgItemFindsIdentifierZeroAndMissingOnesGiveNothing) {
  ScopedWindow frame(MakeTopLevel({100, 100, 500, 400}));
  HWND first = MakeChild(frame, {0, 0, 10, 10}, 1121);
  // Zero is an ordinary identifier here and must not be taken for "no identifier".
  HWND own = MakeChild(frame, {0, 0, 400, 300}, 0);
  HWND grandchild = MakeChild(own, {0, 0, 5, 5}, 6001);
  EXPECT_EQ(GetDlgItem(frame, 0), own);
  EXPECT_EQ(GetDlgItem(frame, 1121), first);
  EXPECT_EQ(GetDlgItem(frame, 6001), nullptr) << "only direct children count";
  EXPECT_EQ(GetDlgItem(own, 6001), grandchild);
  EXPECT_EQ(GetDlgCtrlID(first), 1121);
  EXPECT_EQ(GetWindowLongA(first, GWL_ID), 1121);
  EXPECT_EQ(GetParent(own), frame.get());
  EXPECT_EQ(GetDlgItem(nullptr, 0), nullptr);
}

TEST_F(WindowTree, ClassNameIsTruncatedToTheBuffer) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "SHELLDLL_DefView";
  RegisterClassExA(&wc);
  ScopedWindow top(MakeTopLevel({0, 0, 100, 100}));
  // The class was registered in mixed case and is asked for in lower case; the name read back
  // below keeps the registered spelling.
  HWND view = MakeChild(top, {0, 0, 10, 10}, 1, WS_CHILD, 0, "shelldll_defview");
  ASSERT_NE(view, nullptr) << "class names compare without regard to case";

  struct Case {
    int size;
    const char* expected;
    int result;
  };
  // The name has 16 characters and the result does not count the terminator: size 17 holds it
  // whole, size 16 leaves room for 15, and size 1 holds the terminator alone.
  const Case cases[] = {
      {100, "SHELLDLL_DefView", 16}, {17, "SHELLDLL_DefView", 16}, {16, "SHELLDLL_DefVie", 15},
      {5, "SHEL", 4},                {1, "", 0},
  };
  for (const Case& c : cases) {
    char buffer[128];
    // Filling with 'x' makes a missing terminator show up in the string comparison.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(GetClassNameA(view, buffer, c.size), c.result) << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.size;
  }
  char untouched[4] = "abc";
  // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
  EXPECT_EQ(GetClassNameA(view, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  UnregisterClassA("SHELLDLL_DefView", nullptr);
}

TEST_F(WindowTree, RegisteringAnExistingClassFailsAndKeepsTheFirst) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Recorder";
  // RegisterClassExA returns an atom, and 0 means failure. The second try differs only in case and
  // counts as the same name.
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  wc.lpszClassName = "RECORDER";
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  ScopedWindow top(MakeTopLevel({0, 0, 100, 100}));
  EXPECT_NE(top.get(), nullptr);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTree, ParentsOwnersAndAncestors) {
  ScopedWindow owner(MakeTopLevel({0, 0, 300, 300}));
  HWND child = MakeChild(owner, {10, 10, 100, 100}, 7);
  // The owner of a new top-level window is the top-level ancestor of the window passed.
  HWND popup = CreateWindowExA(0, "Recorder", "popup", WS_POPUP, 0, 0, 50, 50, child, nullptr,
                               nullptr, nullptr);
  HWND overlapped = CreateWindowExA(0, "Recorder", "owned", WS_OVERLAPPED, 0, 0, 50, 50, owner,
                                    nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner.get());
  EXPECT_EQ(GetParent(popup), owner.get()) << "a pop-up's GetParent is its owner";
  EXPECT_EQ(GetParent(overlapped), nullptr) << "an overlapped window's is not";
  EXPECT_EQ(GetParent(child), owner.get());
  EXPECT_EQ(GetAncestor(child, GA_ROOT), owner.get());
  // GA_ROOTOWNER follows owner links as well as parent links, so it gets from the pop-up to its
  // owner.
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner.get());
  EXPECT_TRUE(IsChild(owner, child));
  // Owning a window does not make it a child: IsChild follows parent links only.
  EXPECT_FALSE(IsChild(owner, popup));
  EXPECT_EQ(GetWindowLongA(child, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner.get()));

  // Owned windows stay above their owner when it comes to the top.
  ShowWindow(popup, SW_SHOW);
  SetActiveWindow(owner);
  std::vector<HWND> z;
  for (HWND h = GetWindow(owner, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
  // Other top-level windows may be in the walk, so this is only a lower bound; it also guards the
  // reads of z[0] and z[2].
  ASSERT_GE(z.size(), 3u);
  EXPECT_EQ(z[0], popup) << "the active owned window first";
  EXPECT_EQ(z[2], owner.get()) << "both owned windows above the owner";
  // The pop-up is already owned by this window. A return of 0 could also mean "no previous owner",
  // so the next check confirms that no owner was set.
  EXPECT_EQ(SetWindowLongA(owner, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(popup)), 0)
      << "an owner chain cannot loop";
  EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);

  // Destroying the owner takes its owned windows along.
  DestroyWindow(owner);
  // The pop-up and the overlapped window go because they are owned, the child because it is a
  // descendant.
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_FALSE(IsWindow(overlapped));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTree, SetParentMovesAWindowBetweenTopLevelAndChild) {
  // A plain pop-up has no border or caption, so its client area starts at the window's own corner,
  // (100, 100).
  ScopedWindow parent(MakeTopLevel({100, 100, 500, 400}, WS_POPUP | WS_VISIBLE));
  ScopedWindow loose(CreateWindowExA(0, "Recorder", "cap", WS_POPUP, 0, 0, 40, 30, nullptr,
                                     nullptr, nullptr, nullptr));
  // SetParent returns the previous parent, which a window without one reports as null.
  EXPECT_EQ(SetParent(loose, parent), nullptr);
  // SetParent leaves the style bits alone, so the test switches WS_POPUP to WS_CHILD itself, and
  // back again after the second move.
  SetWindowLongA(loose, GWL_STYLE, WS_CHILD);
  SetWindowPos(loose, nullptr, 10, 20, 40, 30, SWP_NOZORDER);
  RECT r;
  GetWindowRect(loose, &r);
  // A child's position counts from the parent's client corner, while GetWindowRect reports screen
  // coordinates: 100 + 10 = 110 and 100 + 20 = 120.
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(GetParent(loose), parent.get());
  EXPECT_EQ(GetWindow(parent, GW_CHILD), loose.get());

  EXPECT_EQ(SetParent(loose, nullptr), parent.get());
  SetWindowLongA(loose, GWL_STYLE, WS_POPUP);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
  EXPECT_EQ(GetParent(loose), nullptr);
  EXPECT_EQ(GetWindowLongA(loose, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP));
  // A window cannot become a child of its own descendant.
  HWND inner = MakeChild(parent, {0, 0, 5, 5}, 1);
  // A null return alone would not prove refusal, since `parent` had no parent before; the next
  // line checks that the tree is unchanged.
  EXPECT_EQ(SetParent(parent, inner), nullptr);
  EXPECT_EQ(GetParent(inner), parent.get());
}

// A replacement procedure that handles one command itself and hands the rest on.
WNDPROC previous_proc = nullptr;
int replacement_calls = 0;
// Counts each WM_COMMAND, including those it answers itself. Only the low word is compared, so
// MAKEWPARAM(1168, 3) matches whatever its notification code. previous_proc must hold the replaced
// procedure before a message is passed on.
LRESULT CALLBACK ReplacementProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) ++replacement_calls;
  if (message == WM_COMMAND && LOWORD(wparam) == 1168) return 77;
  return CallWindowProcA(previous_proc, hwnd, message, wparam, lparam);
}

TEST_F(WindowTree, ReplacedProcedureRoundTripsAndReachesTheOriginal) {
  ScopedWindow frame(MakeTopLevel({0, 0, 200, 200}));
  // The answers tell who handled a command: 77 comes from the replacement, 5 from this handler,
  // reached only through RecordingProc.
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) return 5;
    return std::nullopt;
  });
  const LONG_PTR old = SetWindowLongA(frame, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ReplacementProc));
  previous_proc = reinterpret_cast<WNDPROC>(old);
  EXPECT_EQ(previous_proc, &RecordingProc) << "the full pointer survives";
  EXPECT_EQ(GetWindowLongPtrA(frame, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ReplacementProc));

  replacement_calls = 0;
  Log().Clear();
  EXPECT_EQ(SendMessageA(frame, WM_COMMAND, MAKEWPARAM(1168, 3), 0), 77);
  EXPECT_TRUE(Log().Of(WM_COMMAND).empty()) << "the handled command never reaches the original";
  // The low word is not 1168, so the command goes through the replacement to RecordingProc, which
  // logs it and returns the handler's 5.
  EXPECT_EQ(SendMessageA(frame, WM_COMMAND, 40966, 0), 5);
  EXPECT_EQ(Log().Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(replacement_calls, 2);
  // Posted messages go through the replacement too.
  PostMessageA(frame, WM_COMMAND, 1168, 0);
  platform::testing::PumpMessages();
  EXPECT_EQ(replacement_calls, 3);
  // Window data of other kinds round-trip as well.
  SetWindowLongA(frame, GWL_USERDATA, LONG_PTR{0x123456789AB});
  // The value needs 41 bits, so a slot of 32 bits would lose its upper part.
  EXPECT_EQ(GetWindowLongA(frame, GWL_USERDATA), LONG_PTR{0x123456789AB});
}

TEST_F(WindowTree, ExtraWindowBytesHoldPointerSizedValues) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  // Reserves the extra bytes that the DWLP_ offsets below point into.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "WithExtra";
  RegisterClassExA(&wc);
  ScopedWindow w(CreateWindowExA(0, "WithExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr));
  // The return value is the slot's previous content, and extra bytes start out as zero.
  EXPECT_EQ(SetWindowLongPtrA(w, DWLP_MSGRESULT, 42), 0);
  EXPECT_EQ(SetWindowLongPtrA(w, DWLP_USER, -7), 0);
  // Read only after both slots are written, so overlapping slots would spoil this value.
  EXPECT_EQ(GetWindowLongPtrA(w, DWLP_MSGRESULT), 42);
  EXPECT_EQ(GetWindowLongPtrA(w, DWLP_USER), -7);
  EXPECT_EQ(GetWindowLongPtrA(w, DLGWINDOWEXTRA), 0) << "past the end reads nothing";
  // Only 4 bytes remain from this offset, too few for a pointer-sized value of 8 bytes.
  EXPECT_EQ(SetWindowLongPtrA(w, DLGWINDOWEXTRA - 4, 1), 0) << "a slot must fit entirely";
  // The window has to go before its class is unregistered; the ScopedWindow then finds a dead
  // handle and does nothing.
  DestroyWindow(w);
  UnregisterClassA("WithExtra", nullptr);
}

TEST_F(WindowTree, CreationAndDestructionMessagesComeInThePlatformsOrder) {
  HWND top = MakeTopLevel({50, 60, 250, 160});
  HWND child = MakeChild(top, {5, 6, 25, 16}, 1);
  HWND grandchild = MakeChild(child, {1, 1, 5, 5}, 2);
  // Three windows with four messages each make 12.
  EXPECT_EQ(Log().Sequence({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}).size(), 12u);
  auto created = Log().Of(top, WM_NCCREATE);
  ASSERT_EQ(created.size(), 1u);
  char title[16];
  EXPECT_EQ(GetWindowTextA(top, title, sizeof(title)), 3);
  EXPECT_STREQ(title, "top") << "the default handling of WM_NCCREATE stores the title";
  auto sized = Log().Of(child, WM_SIZE);
  ASSERT_EQ(sized.size(), 1u);
  // WM_SIZE packs the client width in the low word and the height in the high word: 25 - 5 = 20
  // and 16 - 6 = 10.
  EXPECT_EQ(sized[0].lparam, MAKELPARAM(20, 10));
  auto moved = Log().Of(child, WM_MOVE);
  ASSERT_EQ(moved.size(), 1u);
  // A child's WM_MOVE gives its position within the parent's client area, not on the screen.
  EXPECT_EQ(moved[0].lparam, MAKELPARAM(5, 6));

  Log().Clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& e : Log().All()) {
    if (e.message == WM_DESTROY || e.message == WM_NCDESTROY) order.emplace_back(e.hwnd, e.message);
  }
  // WM_DESTROY goes from the top down, while each window still has its children; WM_NCDESTROY
  // comes back from the innermost window up, so a parent's is the last.
  const std::vector<std::pair<HWND, UINT>> expected{
      {top, WM_DESTROY},         {child, WM_DESTROY},  {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTree, CreateFailsWhenTheProcedureRefuses) {
  // Returning -1 from WM_CREATE makes the creation fail, and the caller gets null instead of a
  // handle.
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  });
  EXPECT_EQ(MakeTopLevel({0, 0, 10, 10}), nullptr);
  // The window already existed when its procedure refused, so it still gets its final message. The
  // log is the only source of its handle, and this check guards the [0] below.
  ASSERT_EQ(Log().Of(WM_NCDESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(Log().Of(WM_NCDESTROY)[0].hwnd));
  // A child needs a live parent.
  EXPECT_EQ(MakeChild(nullptr, {0, 0, 1, 1}, 1), nullptr);
}

TEST_F(WindowTree, TextOfWindowsAndTheDefaultFont) {
  ScopedWindow top(MakeTopLevel({0, 0, 100, 100}));
  EXPECT_TRUE(SetWindowTextA(top, "Caf\xC3\xA9"));
  // Lengths count bytes, not characters: the last letter is two bytes in UTF-8, so 3 + 2 = 5.
  EXPECT_EQ(GetWindowTextLengthA(top), 5);
  char small[4];
  // Four bytes hold three characters and the terminator; the count returned leaves out the
  // terminator.
  EXPECT_EQ(GetWindowTextA(top, small, sizeof(small)), 3);
  EXPECT_STREQ(small, "Caf");
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // No handler is set, so DefWindowProcA gets both font messages and must remember the handle
  // between them.
  SendMessageA(top, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EXPECT_EQ(SendMessageA(top, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

}  // namespace
