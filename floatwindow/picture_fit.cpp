/*
 * Stateless geometry in two independent steps: one function sizes a picture, the other places it.
 */
#include "floatwindow/picture_fit.h"

namespace vellumark {

RECT AspectFit(int client_width, int client_height, int source_width, int source_height) {
  // Without pixels on every side the ratios below are divisions by zero.
  if (client_width <= 0 || client_height <= 0 || source_width <= 0 || source_height <= 0) {
    return RECT{0, 0, 0, 0};
  }
  const float W = static_cast<float>(client_width);
  const float H = static_cast<float>(client_height);
  const float w = static_cast<float>(source_width);
  const float h = static_cast<float>(source_height);
  RECT fitted{0, 0, client_width, client_height};
  // Client 400 × 300 and source 100 × 50 give 0.75 > 0.5: width stays 400, height becomes 50 × 400
  // / 100 = 200.
  if (H / W > h / w) {
    fitted.bottom = static_cast<LONG>(h * W / w);
  } else {
    fitted.right = static_cast<LONG>(w * H / h);
  }
  return fitted;
}

POINT CentredOrigin(int client_width, int client_height, int picture_width, int picture_height) {
  // A picture larger than the client gets a negative origin: 300 - 305 gives -2.5, stored as -2.
  return POINT{static_cast<LONG>((client_width - picture_width) * 0.5),
               static_cast<LONG>((client_height - picture_height) * 0.5)};
}

}  // namespace vellumark
