#include "tests/app/instruction_lines.h"

#include <algorithm>
#include <sstream>

#include "app/instructions.h"
#include "platform/api.h"

namespace vellumark::apptest {
namespace {

// Black text on white, smoothed at its edges: a pixel is ink when any channel is well below
// white.
bool IsInk(std::uint32_t bgrx) {
  const int b = bgrx & 0xFF, g = (bgrx >> 8) & 0xFF, r = (bgrx >> 16) & 0xFF;
  return std::min({r, g, b}) < 160;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom exclusive
  bool Empty() const { return right < 0; }
};

Box InkIn(const platform::testing::Pixels& p, int top, int bottom) {
  Box box;
  for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!IsInk(p.At(x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// The text's cell height and width in the system font, which a new device context starts with.
struct Cell {
  int height;
  int width;
};

Cell MeasureInSystemFont(const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  DeleteDC(dc);
  return {static_cast<int>(metrics.tmHeight), static_cast<int>(size.cx)};
}

}  // namespace

std::vector<ExpectedLine> ExpectedInstructionLines() {
  return {
      {30, "'Vellumark' V1.65, Win32 file: Vellumark 2(Encapsulate Postscript Level 2) converter"},
      {80, "------Click to open an image file.------"},
      {120, "Left click results grayscale EPS file, and Right click results color EPS file."},
      {150, "Output file will be produced beside the source file. Open it with Ghost Viewer."},
      {180, "---------   A gift to Latex users  --  2/1/2008 -------"},
      // The two lines whose wording is the program's own.
      {230, kInstructionLines[4].text},
      {260, kInstructionLines[5].text},
  };
}

std::string InstructionLinesProblem(const platform::testing::Pixels& client) {
  std::ostringstream problem;
  std::vector<bool> in_a_cell(static_cast<std::size_t>(std::max(client.height, 0)), false);
  for (const ExpectedLine& line : ExpectedInstructionLines()) {
    const Cell cell = MeasureInSystemFont(line.text);
    for (int y = line.top; y < std::min(line.top + cell.height, client.height); ++y) {
      in_a_cell[static_cast<std::size_t>(y)] = true;
    }
    if (line.top >= client.height) continue;
    const Box ink = InkIn(client, line.top, line.top + cell.height);
    // A glyph's left bearing and the smoothing at the end of the last glyph allow a few pixels.
    const int expected_right = std::min(kInstructionLeft + cell.width, client.width);
    if (ink.Empty()) {
      problem << "no text in the cell at y = " << line.top << "; ";
    } else if (ink.left < kInstructionLeft || ink.left > kInstructionLeft + 2 ||
               ink.right < expected_right - 4 || ink.right > expected_right + 1) {
      problem << "the line at y = " << line.top << " has its ink from x = " << ink.left
              << " to " << ink.right << " instead of " << kInstructionLeft << " to "
              << expected_right << "; ";
    }
  }
  for (int y = 0; y < client.height; ++y) {
    if (in_a_cell[static_cast<std::size_t>(y)]) continue;
    const Box stray = InkIn(client, y, y + 1);
    if (!stray.Empty()) {
      problem << "something is drawn outside the text cells, at " << stray.left << "," << y;
      break;
    }
  }
  return problem.str();
}

}  // namespace vellumark::apptest
