// Block transfers between sizes: StretchBlt. Negative extents mirror (a destination or source
// extent below zero reaches left or up from its corner; opposite signs flip the picture). The
// context's stretch mode picks the sampling:
//   COLORONCOLOR  the nearest source pixel (the one under the destination pixel's centre),
//                 never a blend;
//   BLACKONWHITE  when shrinking, the AND of the source pixels a destination pixel covers, so
//                 dark detail survives; WHITEONBLACK the OR, so light detail survives;
//   HALFTONE      when shrinking, the average of the covered source pixels.
// When enlarging, every mode gives the nearest pixel.
#include <cstdlib>
#include <vector>

#include "platform/gdi/blit_support.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/spans.h"

namespace platform::gdi {
namespace {

// How destination offsets 0 .. count-1 along one axis map to source positions.
struct AxisMap {
  long long count = 0;        // destination pixels
  long long source_len = 0;   // source pixels
  bool mirrored = false;

  // The source offset under the centre of destination offset i.
  long long Nearest(long long i) const {
    const long long k = mirrored ? count - 1 - i : i;
    return (2 * k + 1) * source_len / (2 * count);
  }
  // The source offsets [first, last) that destination offset i covers, at least one.
  Span Covered(long long i) const {
    const long long k = mirrored ? count - 1 - i : i;
    const long long first = k * source_len / count;
    const long long last = std::max(first + 1, (k + 1) * source_len / count);
    return {first, last};
  }
};

AxisMap MakeAxis(int dst_extent, int src_extent) {
  return {std::llabs(dst_extent), std::llabs(src_extent), (dst_extent < 0) != (src_extent < 0)};
}

// Where a possibly negative extent starts: the lowest coordinate it covers.
long long Low(long long corner, int extent) { return extent < 0 ? corner + extent : corner; }

void NearestRow(std::uint32_t* dst, const std::uint32_t* src, const long long* columns,
                long long count) {
  for (long long i = 0; i < count; ++i) {
    if (columns[i] >= 0) dst[i] = src[columns[i]];
  }
}

// Combines the source block [cols) × [rows) into one pixel by the mode's rule.
std::uint32_t CombineBlock(const Canvas& s, Span cols, Span rows, int mode) {
  if (mode == HALFTONE) {
    std::uint64_t b = 0, g = 0, r = 0;
    for (long long y = rows.first; y < rows.last; ++y) {
      const std::uint32_t* row = s.Row(static_cast<int>(y));
      for (long long x = cols.first; x < cols.last; ++x) {
        b += row[x] & 0xFF;
        g += (row[x] >> 8) & 0xFF;
        r += (row[x] >> 16) & 0xFF;
      }
    }
    const std::uint64_t n = static_cast<std::uint64_t>((cols.last - cols.first) *
                                                       (rows.last - rows.first));
    return static_cast<std::uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 |
                                      ((b + n / 2) / n));
  }
  const bool and_mode = mode == BLACKONWHITE;
  std::uint32_t out = and_mode ? 0x00FFFFFFu : 0u;
  for (long long y = rows.first; y < rows.last; ++y) {
    const std::uint32_t* row = s.Row(static_cast<int>(y));
    for (long long x = cols.first; x < cols.last; ++x) out = and_mode ? out & row[x] : out | row[x];
  }
  return out & 0x00FFFFFFu;
}

// The destination offsets along one axis that the destination clip lets through.
Span VisibleSpan(const AxisMap& axis, long long low, long long clip_low, long long clip_high) {
  return ClipSpan({0, axis.count}, low, clip_low, clip_high);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop) {
  auto to = FindDeviceContext(dst);
  if (!to) return FALSE;
  if (rop == BLACKNESS || rop == WHITENESS) {
    FillForRop(to->Target(), static_cast<int>(Low(x, width)), static_cast<int>(Low(y, height)),
               std::abs(width), std::abs(height), rop);
    return TRUE;
  }
  if (rop != SRCCOPY) return FALSE;
  auto from = FindDeviceContext(src);
  if (!from) return FALSE;
  if (width == 0 || height == 0 || src_width == 0 || src_height == 0) return TRUE;
  const int mode = to->GetAttributes().stretch_mode;

  const DrawTarget target = to->Target();
  const DrawTarget source = from->Target();
  TargetLock lock(target, source);
  const Canvas d = target.View();
  const Canvas s = source.View();
  if (!d.top || !s.top) return TRUE;

  const AxisMap ax = MakeAxis(width, src_width);
  const AxisMap ay = MakeAxis(height, src_height);
  const long long dx = Low(x, width) + d.origin.x;
  const long long dy = Low(y, height) + d.origin.y;
  const long long sx = Low(src_x, src_width) + s.origin.x;
  const long long sy = Low(src_y, src_height) + s.origin.y;
  const Span cols = VisibleSpan(ax, dx, d.clip.left, d.clip.right);
  const Span rows = VisibleSpan(ay, dy, d.clip.top, d.clip.bottom);
  if (cols.Empty() || rows.Empty()) return TRUE;

  // Reading and writing the same pixels at once would smear; work from a copy of the source.
  std::vector<std::uint32_t> copy;
  Canvas from_pixels = s;
  if (target.SharesPixelsWith(source)) {
    copy.resize(static_cast<std::size_t>(s.width) * s.height);
    for (int row = 0; row < s.height; ++row) {
      std::copy_n(s.Row(row), s.width, copy.data() + static_cast<std::size_t>(row) * s.width);
    }
    from_pixels.top = copy.data();
    from_pixels.stride = s.width;
  }

  const bool shrinking = ax.source_len > ax.count || ay.source_len > ay.count;
  if (mode == COLORONCOLOR || !shrinking) {
    // Canvas column of the source for each visible destination column; -1 where it falls
    // outside the source's clip.
    std::vector<long long> columns(static_cast<std::size_t>(cols.last - cols.first));
    for (long long i = cols.first; i < cols.last; ++i) {
      const long long c = sx + ax.Nearest(i);
      columns[static_cast<std::size_t>(i - cols.first)] =
          c >= s.clip.left && c < s.clip.right ? c : -1;
    }
    for (long long j = rows.first; j < rows.last; ++j) {
      const long long r = sy + ay.Nearest(j);
      if (r < s.clip.top || r >= s.clip.bottom) continue;
      NearestRow(d.Row(static_cast<int>(dy + j)) + dx + cols.first,
                 from_pixels.Row(static_cast<int>(r)), columns.data(), cols.last - cols.first);
    }
  } else {
    for (long long j = rows.first; j < rows.last; ++j) {
      Span src_rows = ay.Covered(j);
      src_rows = ClipSpan(src_rows, sy, s.clip.top, s.clip.bottom);
      if (src_rows.Empty()) continue;
      src_rows = {src_rows.first + sy, src_rows.last + sy};
      std::uint32_t* out = d.Row(static_cast<int>(dy + j)) + dx;
      for (long long i = cols.first; i < cols.last; ++i) {
        Span src_cols = ClipSpan(ax.Covered(i), sx, s.clip.left, s.clip.right);
        if (src_cols.Empty()) continue;
        out[i] = CombineBlock(from_pixels, {src_cols.first + sx, src_cols.last + sx}, src_rows,
                              mode);
      }
    }
  }
  target.Changed({static_cast<LONG>(dx + cols.first), static_cast<LONG>(dy + rows.first),
                  static_cast<LONG>(dx + cols.last), static_cast<LONG>(dy + rows.last)});
  return TRUE;
}
