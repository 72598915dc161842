#include "floatwindow/float_placement.h"

namespace vellumark {

RECT DefaultPlacement(int screen_height) {
  const LONG near_edge = screen_height / 5;
  const LONG far_edge = (4 * screen_height) / 5;
  return RECT{near_edge, near_edge, far_edge, far_edge};
}

}  // namespace vellumark
