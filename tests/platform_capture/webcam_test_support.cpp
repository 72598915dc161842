/*
 * Keeps one webcam test's camera state from reaching the next and turns captured pictures into
 * plain RGB. A single folder pointer, set by main() before the tests run, serves both the fixture
 * and the test bodies; set-up and tear-down each plug the camera back in and end any stall. Frames
 * and the clipboard's bitmap end in the same layout, three bytes a pixel with no padding between
 * rows, so either can be compared with what the camera filmed.
 */
#include "tests/platform_capture/webcam_test_support.h"

#include <string>

#include "platform/capture/capture_drivers.h"
#include "platform/capture/frame_decode.h"
#include "platform/testing/testing.h"

namespace webcam_test {
namespace {

// Borrowed, not owned: the folder lives in main(), and Folder() dereferences this without a check,
// so it must be set before the first test.
const fake_webcam::SharedFolder* shared_folder = nullptr;

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

}  // namespace

void SetSharedFolder(const fake_webcam::SharedFolder* folder) { shared_folder = folder; }
const fake_webcam::SharedFolder& Folder() { return *shared_folder; }

void WebcamTest::SetUp() {
  platform::testing::StartHeadless();
  platform::capture::RemoveInstalledCaptureDrivers();
  Folder().Unplug(false);
  Folder().Stall(false);
  EmptyTheClipboard();
  capture_test::ClearCalls();
}

void WebcamTest::TearDown() {
  Folder().Unplug(false);
  Folder().Stall(false);
  EmptyTheClipboard();
}

std::vector<std::uint8_t> FrameAsRgb(const platform::capture::FrameFormat& format,
                                     const std::vector<BYTE>& frame) {
  const platform::capture::PictureSize size = platform::capture::DecodableSize(format);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.width) * size.height * 3);
  std::vector<BYTE> bgr(static_cast<std::size_t>(size.width) * 3);
  for (int y = 0; y < size.height; ++y) {
    platform::capture::DecodeFrameRow(format, frame.data(), frame.size(), y, bgr.data());
    std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * size.width * 3;
    for (int x = 0; x < size.width; ++x) {
      // The decoded row has blue first, so bytes 0 and 2 of each pixel change places.
      out[3 * x] = bgr[3 * x + 2];
      out[3 * x + 1] = bgr[3 * x + 1];
      out[3 * x + 2] = bgr[3 * x];
    }
  }
  return rgb;
}

std::vector<std::uint8_t> ClipboardAsRgb(int* width, int* height) {
  const capture_test::ClipboardDib dib = capture_test::ReadClipboardDib();
  *width = *height = 0;
  // The width comes from the first row, so an empty picture has to leave here, with both sizes
  // still 0.
  if (!dib.present || dib.rows.empty()) return {};
  *height = static_cast<int>(dib.rows.size());
  *width = static_cast<int>(dib.rows[0].size());
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(*width) * *height * 3);
  for (const auto& row : dib.rows) {
    for (COLORREF c : row) {
      rgb.push_back(GetRValue(c));
      rgb.push_back(GetGValue(c));
      rgb.push_back(GetBValue(c));
    }
  }
  return rgb;
}

}  // namespace webcam_test
