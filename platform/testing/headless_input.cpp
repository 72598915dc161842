// The testing API's screen and input: a fresh headless backend, and mouse and keyboard events
// fed through platform/window/input.h exactly as a display backend feeds them.
#include <iterator>

#include "platform/backend/headless_backend.h"
#include "platform/testing/testing.h"
#include "platform/window/messages.h"

namespace platform::testing {

void StartHeadless(int width, int height) {
  SetBackend(std::make_unique<HeadlessBackend>(SIZE{width, height}));
}

void MoveMouse(POINT screen) { input::MouseMove(screen); }

void MouseDown(POINT screen, input::Button button) {
  input::MouseMove(screen);
  input::MouseButton(screen, button, true);
}

void MouseUp(POINT screen, input::Button button) {
  input::MouseMove(screen);
  input::MouseButton(screen, button, false);
}

void Click(POINT screen, input::Button button) {
  MouseDown(screen, button);
  MouseUp(screen, button);
}

void DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

void Wheel(POINT screen, int delta) {
  input::MouseMove(screen);
  input::MouseWheel(screen, delta);
}

void KeyDown(UINT vk) { input::Key(vk, true); }
void KeyUp(UINT vk) { input::Key(vk, false); }

void PressKey(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void PressChord(std::initializer_list<UINT> keys) {
  for (UINT vk : keys) KeyDown(vk);
  for (auto vk = std::rbegin(keys); vk != std::rend(keys); ++vk) KeyUp(*vk);
}

void TypeText(std::string_view utf8) { input::Text(utf8); }

}  // namespace platform::testing
