// Keys held with Alt: the system-key messages with their context bit, the WM_SYSCHAR that
// TranslateMessage makes in place of typed text, the thread's view of Alt, and Alt+F4 through
// the default window procedure.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
namespace testing_api = platform::testing;

// Checks how keys held with Alt become system-key messages and how Alt+F4 travels from the key
// press to a closed window. Simulated keys are queued in full first, then RunLoop translates and
// dispatches them. The first test records keyboard messages as Heard entries through a handler and
// compares whole sequences, so a missing, extra or reordered message fails. The second presses
// chords on windows of different styles and looks at what the default procedure did with them.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Everything waiting, taken and dispatched as a message loop does.
void RunLoop() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Translation has to come before dispatch: it posts the character message, which a later pass
    // picks up. The loop ends only when those have been drained too.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

struct Heard {
  UINT message;
  WPARAM wparam;
  bool context;   // bit 29 of lParam
  bool alt_down;  // GetKeyState(VK_MENU) while the message was handled
  // Compares all four fields, which lets whole vectors of entries be compared with one EXPECT_EQ.
  bool operator==(const Heard&) const = default;
};

// Lets the test framework print an entry readably when sequences differ. Message and wparam are in
// hex, and the stream is put back to decimal afterwards.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << "{0x" << std::hex << h.message << ", 0x" << h.wparam << std::dec << ", context "
             << h.context << ", alt " << h.alt_down << "}";
}

// Keeps creation, focus and paint messages out of the recorded sequence, which would otherwise
// never match the tables.
bool IsKeyboardMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN ||
         m == WM_SYSKEYUP || m == WM_SYSCHAR;
}

TEST_F(Keyboard, AltMakesSystemKeysAndSystemCharactersInsteadOfTypedText) {
  // A key as a backend delivers it: pressed or released, and on a press the text the keyboard
  // layout says it types (which the layer must drop while Alt is held).
  struct Step {
    UINT vk;
    bool down;
    // Empty for keys that type nothing, such as Alt and Shift.
    const char* text = "";
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Heard> heard;
  };
  // Releasing Alt after a plain Alt chord is still a WM_SYSKEYUP, but with the context bit and the
  // Alt state already clear. With Ctrl held as well, ordinary messages are used: 'Q' keeps the
  // context bit because Alt is down, while the '@' it types comes without that bit although Alt is
  // still held.
  const Case cases[] = {
      {"Alt+P",
       {{VK_MENU, true}, {'P', true, "p"}, {'P', false}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, true, true},
        {WM_SYSKEYDOWN, 'P', true, true},
        {WM_SYSCHAR, 'p', true, true},
        {WM_SYSKEYUP, 'P', true, true},
        {WM_SYSKEYUP, VK_MENU, false, false}}},
      {"Alt released before the letter: the letter is typed again",
       {{VK_MENU, true}, {VK_MENU, false}, {'P', true, "p"}, {'P', false}},
       {{WM_SYSKEYDOWN, VK_MENU, true, true},
        {WM_SYSKEYUP, VK_MENU, false, false},
        {WM_KEYDOWN, 'P', false, false},
        {WM_CHAR, 'p', false, false},
        {WM_KEYUP, 'P', false, false}}},
      {"left Alt+Shift+O gives the capital letter",
       {{VK_LMENU, true}, {VK_SHIFT, true}, {'O', true, "O"}, {'O', false}, {VK_SHIFT, false},
        {VK_LMENU, false}},
       {{WM_SYSKEYDOWN, VK_LMENU, true, true},
        {WM_SYSKEYDOWN, VK_SHIFT, true, true},
        {WM_SYSKEYDOWN, 'O', true, true},
        {WM_SYSCHAR, 'O', true, true},
        {WM_SYSKEYUP, 'O', true, true},
        {WM_SYSKEYUP, VK_SHIFT, true, true},
        {WM_SYSKEYUP, VK_LMENU, false, false}}},
      {"Alt+7",
       {{VK_MENU, true}, {'7', true, "7"}, {'7', false}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, true, true},
        {WM_SYSKEYDOWN, '7', true, true},
        {WM_SYSCHAR, '7', true, true},
        {WM_SYSKEYUP, '7', true, true},
        {WM_SYSKEYUP, VK_MENU, false, false}}},
      {"F10 alone is a system key, without the context bit",
       {{VK_F10, true}, {VK_F10, false}},
       {{WM_SYSKEYDOWN, VK_F10, false, false}, {WM_SYSKEYUP, VK_F10, false, false}}},
      {"Ctrl+Alt is AltGr: ordinary keys that type their text and no control character",
       {{VK_CONTROL, true}, {VK_MENU, true}, {'Q', true, "@"}, {'Q', false}, {VK_MENU, false},
        {VK_CONTROL, false}},
       {{WM_KEYDOWN, VK_CONTROL, false, false},
        {WM_KEYDOWN, VK_MENU, true, true},
        {WM_KEYDOWN, 'Q', true, true},
        {WM_CHAR, '@', false, true},
        {WM_KEYUP, 'Q', true, true},
        {WM_KEYUP, VK_MENU, false, false},
        {WM_KEYUP, VK_CONTROL, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Declared before the window so that it outlives it: the handler writes here by reference and
    // can still be called while the window is being destroyed.
    std::vector<Heard> heard;
    SetHandler([&](HWND, UINT message, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
      if (IsKeyboardMessage(message)) {
        heard.push_back({message, wparam, ((lparam >> 29) & 1) != 0, GetKeyState(VK_MENU) < 0});
      }
      // Recording must not swallow the message; the default handling still runs and gets its
      // chance to react to Alt and F10.
      return std::nullopt;
    });
    ScopedWindow top(MakeTopLevel({100, 100, 400, 300}, WS_POPUP | WS_VISIBLE));
    testing_api::PumpMessages();
    SetFocus(top);
    for (const Step& step : c.steps) {
      step.down ? testing_api::KeyDown(step.vk) : testing_api::KeyUp(step.vk);
      // The text follows its own key press in the queue even while Alt is held, so the layer has
      // to drop it; otherwise a WM_CHAR would turn up beside the WM_SYSCHAR.
      if (step.down) testing_api::TypeText(step.text);
    }
    // By now the device state has every key up again. The alt_down values match only because
    // GetKeyState follows the messages as the thread takes them.
    RunLoop();
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(IsWindow(top)) << "only Alt+F4 closes a window";
  }
}

TEST_F(Keyboard, AltF4ClosesTheTopLevelWindowThatHasASystemMenu) {
  struct Case {
    const char* what;
    DWORD style;
    bool focus_child;
    // Keys of the chord, modifiers first.
    std::initializer_list<UINT> keys;
    bool closes;
  };
  const Case cases[] = {
      {"Alt+F4", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, {VK_MENU, VK_F4}, true},
      {"Alt+F4 with the focus in a child", WS_OVERLAPPEDWINDOW | WS_VISIBLE, true, {VK_MENU, VK_F4}, true},
      {"no system menu, no Close", WS_POPUP | WS_CAPTION | WS_VISIBLE, false, {VK_MENU, VK_F4}, false},
      {"F4 alone", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, {VK_F4}, false},
      {"Ctrl+Alt+F4", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, {VK_CONTROL, VK_MENU, VK_F4}, false},
      {"Alt+Space, the system menu's own key", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, {VK_MENU, VK_SPACE}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // The plain handle is kept as well, because IsWindow is asked about it after the window may be
    // gone.
    HWND top = MakeTopLevel({100, 100, 400, 300}, c.style);
    ScopedWindow owner(top);
    HWND child = MakeChild(top, {10, 10, 110, 60}, 1);
    testing_api::PumpMessages();
    // With the focus in the child the keys go to the child's procedure, yet the command must reach
    // the top-level window.
    SetFocus(c.focus_child ? child : top);
    testing_api::PressChord(c.keys);
    RunLoop();
    EXPECT_EQ(!IsWindow(top), c.closes);
    const auto commands = Log().Of(top, WM_SYSCOMMAND);
    // Where nothing closes, no WM_SYSCOMMAND at all may arrive, for Alt+Space either.
    ASSERT_EQ(commands.size(), c.closes ? 1u : 0u);
    if (c.closes) {
      // The system uses the low four bits of wparam for itself, so they are masked off before the
      // comparison.
      EXPECT_EQ(commands[0].wparam & 0xFFF0, SC_CLOSE);
      // The path runs from the system key to SC_CLOSE, from there to WM_CLOSE, and the default
      // handling of WM_CLOSE destroys the window.
      EXPECT_EQ(Log().Of(top, WM_CLOSE).size(), 1u);
    }
  }
}

}  // namespace
