// Points DISPLAY at the private X server of the `xvfb` test fixture.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace vellumark::testsupport {

// Reads the display the fixture started (VELLUMARK_XVFB_STATE/display) and sets DISPLAY to it.
// Returns the display name, or an empty string when the fixture is not running.
inline std::string UseTestDisplay() {
  const char* state = std::getenv("VELLUMARK_XVFB_STATE");
  if (state == nullptr) return {};
  std::ifstream in(std::string(state) + "/display");
  std::string display;
  if (!(in >> display)) return {};
  setenv("DISPLAY", display.c_str(), 1);
  return display;
}

}  // namespace vellumark::testsupport
