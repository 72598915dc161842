#include "filedialog/fit_and_centre.h"

#include "filedialog/truncation.h"

namespace vellumark {

RECT FitAndCentre(RECT box, std::size_t columns, std::size_t rows) {
  const float w = static_cast<float>(box.right - box.left);
  const float h = static_cast<float>(box.bottom - box.top);
  const float c = static_cast<float>(columns);
  const float r = static_cast<float>(rows);

  // A comparison with an undefined ratio is false, so such a picture takes the second branch.
  if (static_cast<double>(h) / w > static_cast<double>(r) / c) {
    // Relatively wider than the box: full width, centred vertically.
    const LONG fitted_height = TruncateToLong(static_cast<double>(r) * w / c);
    const LONG offset = (box.bottom - box.top - fitted_height) / 2;
    const LONG top = box.top + offset;
    return RECT{box.left, top, box.right, top + fitted_height};
  }
  // Relatively taller, or the same shape: full height, centred horizontally.
  const LONG fitted_width = TruncateToLong(static_cast<double>(c) * h / r);
  const LONG offset = (box.right - box.left - fitted_width) / 2;
  const LONG left = box.left + offset;
  return RECT{left, box.top, left + fitted_width, box.bottom};
}

}  // namespace vellumark
