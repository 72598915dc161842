// Registered window classes: the procedure, styles, brush and cursor that windows of a class
// start with. Names compare without regard to case, as the platform's do.
//
// The core knows no class of its own. The parts of the layer above it (controls, dialogs) hand
// it a registrar when the layer starts (platform/start.h); the core runs each
// registrar once, before its next class lookup, so that their classes are always there, as the
// platform's own classes are.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace platform::window {

// What RegisterClassExA recorded; immutable once registered.
struct WindowClass {
  std::string name;  // as registered
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON small_icon = nullptr;
};

// A function that registers window classes (with RegisterClassExA). Adding the same function
// again does nothing.
using ClassRegistrar = void (*)();
void AddClassRegistrar(ClassRegistrar registrar);

// The class of that name (or atom, given as MAKEINTATOM), or nullptr.
std::shared_ptr<const WindowClass> FindClass(LPCSTR name_or_atom);

}  // namespace platform::window
