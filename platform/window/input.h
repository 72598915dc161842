// Native input enters the layer here, from a display backend or the testing API, in screen
// coordinates. The layer finds the target window (mouse capture, the child under the pointer,
// the focus window for keys), turns the event into window messages and posts them to the
// thread that owns that window. Disabled windows get no input.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::input {

enum class Button { Left, Right, Middle };

// `top` names the top-level window the backend saw the event in; nullptr lets the layer find
// it by hit testing its own window list.
void MouseMove(POINT screen, HWND top = nullptr);
// Two presses of the left button close in time and place become WM_LBUTTONDBLCLK for windows
// whose class asks for double clicks.
void MouseButton(POINT screen, Button button, bool down, HWND top = nullptr);
// `delta` in the platform's units: 120 a notch, positive away from the user.
void MouseWheel(POINT screen, int delta, HWND top = nullptr);
// `vk` is the platform's virtual-key code.
void Key(UINT vk, bool down);
// Typed text, UTF-8: one WM_CHAR per character, its wParam the Unicode code point (controls
// store text as UTF-8, the layer's ANSI code page). Control characters (below 0x20, and DEL)
// are dropped: Backspace, Tab, Enter, Escape and Ctrl+letter make their WM_CHAR from the key
// through TranslateMessage, so a backend may pass its lookup text as it is.
void Text(std::string_view utf8);
// Modifier state that the backend knows better than the layer (shift, control, alt).
void SetModifiers(bool shift, bool control, bool alt);

}  // namespace platform::input
