// What the tests against the emulated webcam share: the folder that unplugs or stalls it, a
// fixture that leaves the machine's drivers (the camera) in the table, and frames as pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture_test_support.h"
#include "platform/capture/capture_driver.h"
#include "tests/fake_webcam/preload_environment.h"

namespace webcam_test {

void SetSharedFolder(const fake_webcam::SharedFolder* folder);
const fake_webcam::SharedFolder& Folder();

class WebcamTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A frame the capture window delivered in `format`, as red, green, blue rows from the top.
std::vector<std::uint8_t> FrameAsRgb(const platform::capture::FrameFormat& format,
                                     const std::vector<BYTE>& frame);
// The CF_DIB on the clipboard, the same way.
std::vector<std::uint8_t> ClipboardAsRgb(int* width, int* height);

}  // namespace webcam_test
