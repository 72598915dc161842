// Where the main window's seven instruction lines must stand, and a check of client-area pixels
// against that: each line's ink starts at x = 10 inside its text cell and is as wide as its text
// in the system font (cut off at the right edge), and nothing else is drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace vellumark::apptest {

struct ExpectedLine {
  int top;
  std::string text;
};

// The seven lines, top to bottom.
std::vector<ExpectedLine> ExpectedInstructionLines();

// What is wrong with `client` (the main window's client area, rows from the top), or "" when
// every line stands where it should and nothing else is there.
std::string InstructionLinesProblem(const platform::testing::Pixels& client);

}  // namespace vellumark::apptest
