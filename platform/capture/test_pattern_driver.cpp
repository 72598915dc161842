// The test-pattern driver: eight colour bars that move a little to the left with every frame,
// and the frame's number in white on a black box at the top left, as 24-bit uncompressed
// bottom-up DIB rows of any size. It needs no device, so programs and tests can show and grab
// "video" anywhere.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/capture/capture_drivers.h"
#include "platform/capture/vfw.h"

namespace platform::capture {
namespace {

// White, yellow, cyan, green, magenta, red, blue, black, as blue, green, red.
constexpr BYTE kBars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                              {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};

// Digits 0-9 on a 5 × 7 grid, one byte a row, the leftmost column in bit 4.
constexpr BYTE kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};

constexpr int kMaxSide = 8192;

class TestPatternDriver : public CaptureDriver {
 public:
  TestPatternDriver(int width, int height) : size_{width, height} {}

  std::string Name() override { return "Vellumark test pattern"; }
  std::string Version() override { return "1.0"; }
  DriverResult Connect() override {
    frame_number_ = 0;
    return DriverResult::Success();
  }
  void Disconnect() override {}

  FrameFormat Format() override {
    FrameFormat f;
    f.header.biSize = sizeof(BITMAPINFOHEADER);
    f.header.biWidth = size_.width;
    f.header.biHeight = size_.height;
    f.header.biPlanes = 1;
    f.header.biBitCount = 24;
    f.header.biCompression = BI_RGB;
    f.header.biSizeImage = static_cast<DWORD>(Stride() * static_cast<std::size_t>(size_.height));
    return f;
  }

  std::vector<FrameSize> FrameSizes() override {
    std::vector<FrameSize> sizes = {{160, 120}, {320, 240}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}};
    if (std::find(sizes.begin(), sizes.end(), size_) == sizes.end()) sizes.push_back(size_);
    return sizes;
  }

  DriverResult SetFrameSize(FrameSize size) override {
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide) {
      return {IDS_CAP_VIDEO_SIZE_ERROR, "The test pattern cannot be " + std::to_string(size.width) +
                                            " x " + std::to_string(size.height) + " pixels"};
    }
    size_ = size;
    return DriverResult::Success();
  }

  DriverResult CaptureFrame(std::vector<BYTE>& frame) override {
    const std::size_t stride = Stride();
    const int w = size_.width, h = size_.height;
    frame.resize(stride * static_cast<std::size_t>(h));
    // Every row shows the same bars, so one is drawn and copied.
    BYTE* first = frame.data();
    const long long shift = static_cast<long long>(frame_number_) * std::max(1, w / 64);
    for (int x = 0; x < w; ++x) {
      const BYTE* bar = kBars[((x + shift) % w) * 8 / w];
      std::memcpy(first + 3 * x, bar, 3);
    }
    std::memset(first + 3 * static_cast<std::size_t>(w), 0, stride - 3 * static_cast<std::size_t>(w));
    for (int y = 1; y < h; ++y) std::memcpy(first + y * stride, first, stride);
    DrawCounter(frame.data(), stride);
    ++frame_number_;
    return DriverResult::Success();
  }

 private:
  std::size_t Stride() const { return (static_cast<std::size_t>(size_.width) * 3 + 3) & ~std::size_t{3}; }

  // The frame number, six digits, each font pixel a square of `scale` pixels, on a black box
  // with a margin of one font pixel; cut at the frame's edges.
  void DrawCounter(BYTE* frame, std::size_t stride) const {
    const int w = size_.width, h = size_.height;
    const int scale = std::max(1, h / 60);
    char digits[7];
    unsigned n = frame_number_ % 1000000;
    for (int i = 5; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    const int box_w = (6 * 6 + 1) * scale, box_h = 9 * scale;
    for (int y = 0; y < std::min(box_h, h); ++y) {
      // Picture row y is stored row h - 1 - y.
      BYTE* row = frame + static_cast<std::size_t>(h - 1 - y) * stride;
      for (int x = 0; x < std::min(box_w, w); ++x) {
        const int gx = x / scale - 1, gy = y / scale - 1;
        const int digit = gx / 6, column = gx % 6;
        bool lit = false;
        if (gx >= 0 && gy >= 0 && gy < 7 && digit < 6 && column < 5) {
          lit = (kDigits[digits[digit] - '0'][gy] >> (4 - column)) & 1;
        }
        std::memset(row + 3 * x, lit ? 255 : 0, 3);
      }
    }
  }

  FrameSize size_;
  unsigned frame_number_ = 0;
};

}  // namespace

std::shared_ptr<CaptureDriver> MakeTestPatternDriver(int width, int height) {
  auto driver = std::make_shared<TestPatternDriver>(640, 480);
  driver->SetFrameSize({width, height});
  return driver;
}

}  // namespace platform::capture
