#include "tests/support/reference_image.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <sstream>

namespace vellumark::testsupport {
namespace {

using platform::testing::Pixels;

std::string ReferencePath(const std::string& folder, const std::string& name) {
  return std::string(VELLUMARK_SOURCE_DIR) + "/tests/" + folder + "/reference/" + name + ".png";
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

int Distance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  return worst;
}

// The actual picture dimmed, with the differing pixels in red.
Pixels DiffPicture(const Pixels& actual, const Pixels& expected, int tolerance) {
  Pixels diff = actual;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      std::uint32_t& p = diff.bgrx[static_cast<std::size_t>(y) * actual.width + x];
      if (Distance(actual.At(x, y), expected.At(x, y)) > tolerance) {
        p = 0x00FF0000;
      } else {
        const int gray = (Channel(p, 0) + Channel(p, 8) + Channel(p, 16)) / 6 + 128;
        p = static_cast<std::uint32_t>(gray | gray << 8 | gray << 16);
      }
    }
  }
  return diff;
}

}  // namespace

std::string OutputPath(const std::string& file_name) {
  return std::string(VELLUMARK_BINARY_DIR) + "/" + file_name;
}

Pixels ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Pixels pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return pixels;
  }
  for (std::uint32_t& p : buffer) p &= 0x00FFFFFF;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.bgrx = std::move(buffer);
  return pixels;
}

::testing::AssertionResult MatchesReference(const Pixels& actual, const std::string& folder,
                                            const std::string& name, int tolerance) {
  const std::string reference = ReferencePath(folder, name);
  if (const char* update = std::getenv("VELLUMARK_UPDATE_REFERENCES"); update && *update == '1') {
    if (!platform::testing::SavePng(actual, reference)) {
      return ::testing::AssertionFailure() << "cannot write " << reference;
    }
    return ::testing::AssertionSuccess() << "wrote " << reference;
  }
  const Pixels expected = ReadPng(reference);
  if (expected.width == 0) {
    return ::testing::AssertionFailure()
           << "no reference " << reference << " (set VELLUMARK_UPDATE_REFERENCES=1 to make it)";
  }
  const std::string err = OutputPath(name + "_err.png");
  if (expected.width != actual.width || expected.height != actual.height) {
    platform::testing::SavePng(actual, err);
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                         << " instead of " << expected.width << "x"
                                         << expected.height << "; actual picture in " << err;
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (Distance(actual.At(x, y), expected.At(x, y)) <= tolerance) continue;
      const std::string diff = OutputPath(name + "_diff.png");
      platform::testing::SavePng(actual, err);
      platform::testing::SavePng(DiffPicture(actual, expected, tolerance), diff);
      std::ostringstream message;
      message << "first difference at " << x << "," << y << ": 0x" << std::hex
              << actual.At(x, y) << " instead of 0x" << expected.At(x, y)
              << "; actual picture in " << err << ", differences in " << diff;
      return ::testing::AssertionFailure() << message.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vellumark::testsupport
