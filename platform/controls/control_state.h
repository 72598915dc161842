// Where a control keeps its state: a C++ object whose pointer sits in the window's first extra
// slot, made at WM_NCCREATE and deleted at WM_NCDESTROY. Messages that come before or after
// (there are none on this layer, but a subclass could send some) find no state and are passed
// to the default procedure.
#pragma once

#include "platform/types.h"
#include "platform/window/user.h"

namespace platform::controls {

// The extra window bytes every control class asks for.
constexpr int kStateBytes = static_cast<int>(sizeof(void*));

template <class State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

template <class State>
State* AttachState(HWND hwnd) {
  auto* state = new State;
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
  return state;
}

template <class State>
void DetachState(HWND hwnd) {
  delete StateOf<State>(hwnd);
  SetWindowLongPtrA(hwnd, 0, 0);
}

}  // namespace platform::controls
