// The main() of the tests against the emulated webcam: the program starts itself again with the
// camera loaded (after the sanitizer runtime, under a sanitizer), and gives the camera a folder
// through which the tests unplug and stall it. The camera offers YUYV up to 640 × 480 and only
// MJPEG beyond, so that both the packed YUV path and libv4lconvert's decoding are exercised;
// and every third frame of a stream, its first among them, comes damaged, so that every grab
// of every test also shows that no damaged frame passes for a picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/fake_webcam/preload_environment.h"
#include "tests/platform_capture/webcam_test_support.h"

int main(int argc, char** argv) {
  fake_webcam::ReexecWithFakeWebcam(argc, argv);
  // Read by the camera at its first use, which comes after this.
  fake_webcam::SharedFolder folder;
  setenv("VELLUMARK_FAKE_WEBCAM_DIR", folder.path().c_str(), 1);
  setenv("VELLUMARK_FAKE_WEBCAM_LARGE_MJPEG_ONLY", "1", 1);
  setenv("VELLUMARK_FAKE_WEBCAM_CORRUPT_EVERY", "3", 1);
  webcam_test::SetSharedFolder(&folder);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
