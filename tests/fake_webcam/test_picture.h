// The picture the emulated webcam films: a colour gradient, a square that moves a step each
// frame, and the frame's number drawn twice, as a row of black and white cells along the bottom
// that a test reads back and as digits at the top left for a person looking at a saved frame.
// Pure arithmetic at any size, shared by the emulated camera and the tests that compare what
// they grabbed with what the camera sent.
#pragma once

#include <cstdint>

namespace fake_webcam {

// Bits of the frame number in the bottom row of cells, most significant first.
constexpr int kCounterBits = 16;

// `rgb` holds width × height × 3 bytes of red, green and blue, top row first.
void RenderTestPicture(std::uint32_t frame, int width, int height, std::uint8_t* rgb);

// The frame number in a picture laid out as RenderTestPicture's (possibly through a lossy
// codec), or -1 when a cell is neither clearly black nor clearly white.
long ReadFrameCounter(const std::uint8_t* rgb, int width, int height);

}  // namespace fake_webcam
