// The application's resource table: pictures compiled into the program, found by bitmap id, as
// the platform finds bitmap resources in an executable. TB_ADDBITMAP reads it.
//
// A program registers its pictures at start-up, before any window asks for them:
//
//   platform::controls::RegisterBitmapResource(1168, 16, 16, pixels);
//
// Pixels are rows from the top, one 32-bit value a pixel, bytes blue, green, red, 0. Pure
// magenta (red 255, green 0, blue 255) is transparent where a toolbar draws the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

struct BitmapResource {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;  // width × height values
};

// The BGRX value that stands for "no pixel here".
constexpr std::uint32_t kTransparentBgrx = 0x00FF00FF;

// Adds or replaces picture `id`. False (and nothing stored) when the size is not positive or
// `bgrx` does not hold width × height pixels.
bool RegisterBitmapResource(UINT id, int width, int height, std::vector<std::uint32_t> bgrx);
// Removes picture `id`; false when there was none.
bool UnregisterBitmapResource(UINT id);
// Picture `id`, or nullptr when the program has none under that id.
std::shared_ptr<const BitmapResource> FindBitmapResource(UINT id);

}  // namespace platform::controls
