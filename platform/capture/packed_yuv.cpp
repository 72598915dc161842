#include "platform/capture/packed_yuv.h"

namespace platform::capture {
namespace {

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Fixed point with 8 fractional bits: 1.164 (Y - 16), 1.596 V, 0.391 U + 0.813 V, 2.018 U.
void Store(BYTE* bgr, int y, int u, int v) {
  const int c = 298 * (y - 16) + 128;
  const int d = u - 128, e = v - 128;
  bgr[0] = Clamp((c + 516 * d) >> 8);
  bgr[1] = Clamp((c - 100 * d - 208 * e) >> 8);
  bgr[2] = Clamp((c + 409 * e) >> 8);
}

// Byte offsets of Y0, U, Y1 and V within a pair.
template <int kY0, int kU, int kY1, int kV>
void RowToBgr(BYTE* bgr, const BYTE* yuv, int width) {
  for (int x = 0; x < width; x += 2) {
    const BYTE* pair = yuv + 2 * x;
    Store(bgr + 3 * x, pair[kY0], pair[kU], pair[kV]);
    if (x + 1 < width) Store(bgr + 3 * (x + 1), pair[kY1], pair[kU], pair[kV]);
  }
}

}  // namespace

void Yuy2RowToBgr(BYTE* bgr, const BYTE* yuy2, int width) { RowToBgr<0, 1, 2, 3>(bgr, yuy2, width); }

void UyvyRowToBgr(BYTE* bgr, const BYTE* uyvy, int width) { RowToBgr<1, 0, 3, 2>(bgr, uyvy, width); }

}  // namespace platform::capture
