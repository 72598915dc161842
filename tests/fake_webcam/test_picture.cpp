#include "tests/fake_webcam/test_picture.h"

#include <algorithm>

namespace fake_webcam {
namespace {

struct Layout {
  int width, height;
  int band_top, cell_width;
  int square_side, square_top, square_left;
  int digit_height, digit_width, stroke, digits_left, digits_top;
};

constexpr int kDigits = 5;
constexpr std::uint8_t kBlack = 16;
constexpr std::uint8_t kWhite = 235;

Layout LayoutFor(std::uint32_t frame, int width, int height) {
  Layout l{};
  l.width = width;
  l.height = height;
  l.band_top = height - std::max(8, height / 12);
  l.cell_width = std::max(1, width / kCounterBits);
  l.square_side = std::max(8, height / 4);
  l.square_top = height / 4;
  const int travel = std::max(1, width - l.square_side);
  l.square_left = static_cast<int>(frame * static_cast<std::uint32_t>(std::max(1, width / 80)) %
                                   static_cast<std::uint32_t>(travel));
  l.digit_height = std::max(10, height / 8);
  l.digit_width = l.digit_height / 2;
  l.stroke = std::max(2, l.digit_height / 8);
  l.digits_left = l.digit_width / 2;
  l.digits_top = l.digit_height / 4;
  return l;
}

void Fill(const Layout& l, std::uint8_t* rgb, int left, int top, int right, int bottom,
          std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, l.width);
  bottom = std::min(bottom, l.height);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* p = rgb + (static_cast<std::size_t>(y) * l.width + left) * 3;
    for (int x = left; x < right; ++x, p += 3) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
}

void GradientRows(const Layout& l, std::uint8_t* rgb) {
  for (int y = 0; y < l.band_top; ++y) {
    std::uint8_t* p = rgb + static_cast<std::size_t>(y) * l.width * 3;
    const auto g = static_cast<std::uint8_t>(40 + 175 * y / l.height);
    for (int x = 0; x < l.width; ++x, p += 3) {
      p[0] = static_cast<std::uint8_t>(40 + 175 * x / l.width);
      p[1] = g;
      p[2] = 110;
    }
  }
}

// Seven segments a digit lights, as bits a (top) to g (middle) in the usual order.
constexpr std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Digit(const Layout& l, std::uint8_t* rgb, int left, int digit) {
  const int top = l.digits_top, w = l.digit_width, h = l.digit_height, t = l.stroke;
  const int mid = top + h / 2;
  const int boxes[7][4] = {
      {left, top, left + w, top + t},                  // a
      {left + w - t, top, left + w, mid},              // b
      {left + w - t, mid, left + w, top + h},          // c
      {left, top + h - t, left + w, top + h},          // d
      {left, mid, left + t, top + h},                  // e
      {left, top, left + t, mid},                      // f
      {left, mid - t / 2, left + w, mid + (t + 1) / 2}  // g
  };
  for (int s = 0; s < 7; ++s) {
    if (kSegments[digit] & (1 << s)) {
      Fill(l, rgb, boxes[s][0], boxes[s][1], boxes[s][2], boxes[s][3], 250, 250, 250);
    }
  }
}

void Number(const Layout& l, std::uint8_t* rgb, std::uint32_t frame) {
  const int pitch = l.digit_width + l.stroke * 2;
  Fill(l, rgb, l.digits_left - l.stroke, l.digits_top - l.stroke,
       l.digits_left + kDigits * pitch, l.digits_top + l.digit_height + l.stroke, 20, 20, 20);
  std::uint32_t rest = frame;
  for (int i = kDigits - 1; i >= 0; --i, rest /= 10) {
    Digit(l, rgb, l.digits_left + i * pitch, static_cast<int>(rest % 10));
  }
}

void CounterCells(const Layout& l, std::uint8_t* rgb, std::uint32_t frame) {
  Fill(l, rgb, 0, l.band_top, l.width, l.height, 128, 128, 128);
  for (int bit = 0; bit < kCounterBits; ++bit) {
    const bool set = (frame >> (kCounterBits - 1 - bit)) & 1;
    const std::uint8_t level = set ? kWhite : kBlack;
    Fill(l, rgb, bit * l.cell_width, l.band_top, (bit + 1) * l.cell_width, l.height, level, level,
         level);
  }
}

}  // namespace

void RenderTestPicture(std::uint32_t frame, int width, int height, std::uint8_t* rgb) {
  if (width <= 0 || height <= 0) return;
  const Layout l = LayoutFor(frame, width, height);
  GradientRows(l, rgb);
  Fill(l, rgb, l.square_left, l.square_top, l.square_left + l.square_side,
       l.square_top + l.square_side, 230, 50, 190);
  Number(l, rgb, frame);
  CounterCells(l, rgb, frame);
}

long ReadFrameCounter(const std::uint8_t* rgb, int width, int height) {
  if (width < kCounterBits || height < 8) return -1;
  const Layout l = LayoutFor(0, width, height);
  // The middle half of each cell, away from the edges a lossy codec smears.
  const int band = l.height - l.band_top;
  long value = 0;
  for (int bit = 0; bit < kCounterBits; ++bit) {
    const int x0 = bit * l.cell_width + l.cell_width / 4;
    const int x1 = std::max(x0 + 1, bit * l.cell_width + 3 * l.cell_width / 4);
    const int y0 = l.band_top + band / 4;
    const int y1 = std::max(y0 + 1, l.band_top + 3 * band / 4);
    long sum = 0, count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
        sum += p[0] + p[1] + p[2];
        count += 3;
      }
    }
    const long level = sum / count;
    if (level > 80 && level < 170) return -1;
    value = (value << 1) | (level >= 170 ? 1 : 0);
  }
  return value;
}

}  // namespace fake_webcam
