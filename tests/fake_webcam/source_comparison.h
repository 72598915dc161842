// A grabbed picture set beside what the emulated webcam filmed: the frame number read from its
// counter cells, and how far its pixels stray from the test picture of that frame. A lossy path
// (chroma subsampling, JPEG) leaves small differences everywhere and larger ones at sharp
// edges; a wrong, shifted, flipped or half-filled picture strays far.
#pragma once

#include <cstdint>
#include <string>

namespace fake_webcam {

struct SourceComparison {
  long frame = -1;                // -1: no counter could be read
  double mean_difference = 0;     // per sample, 0 to 255
  double far_fraction = 0;        // samples more than 64 away
  std::string Describe() const;
  // Within what MJPEG at the camera's quality and YUYV's halved colour leave.
  bool Close() const { return frame >= 0 && mean_difference < 6 && far_fraction < 0.02; }
};

// `pixels` holds width × height samples of red, green, blue (or one gray sample, the mean of
// the three, with `gray`), top row first.
SourceComparison CompareWithSource(const std::uint8_t* pixels, int width, int height, bool gray);

}  // namespace fake_webcam
