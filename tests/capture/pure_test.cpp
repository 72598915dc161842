// The capture source's platform-free pieces: frame sizes, the little-endian readers, the DIB
// converters in both layouts for every depth, the bounds check, and gray from RGB.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture/clipboard_dib.h"
#include "capture/dib_rows.h"
#include "capture/dib_to_rgb.h"
#include "capture/frame_sizes.h"
#include "capture/le_readers.h"

namespace {

using namespace vellumark;
using Bytes = std::vector<BYTE>;

BITMAPINFOHEADER Header(LONG width, LONG height, WORD depth, DWORD clr_used = 0,
                        DWORD size_image = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = depth;
  h.biSizeImage = size_image;
  h.biClrUsed = clr_used;
  return h;
}

// A DIB in memory: the 40-byte header, the colour table, then the stored rows as given (each
// already padded to its stride by the test).
Bytes Dib(const BITMAPINFOHEADER& header, const std::vector<RGBQUAD>& table, const Bytes& rows) {
  Bytes dib(sizeof(header) + table.size() * 4);
  std::memcpy(dib.data(), &header, sizeof(header));
  if (!table.empty()) std::memcpy(dib.data() + sizeof(header), table.data(), table.size() * 4);
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

// Runs one of the converters on a DIB, into an output filled with 0xEE beforehand.
Bytes Convert(const Bytes& dib, LONG width, LONG height, bool planar) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof(h));
  Bytes out(static_cast<std::size_t>(width) * height * 3, 0xEE);
  (planar ? DibToPlanarRGB : DibToInterleavedRGB)(dib.data(), width, height, h.biBitCount,
                                                   h.biClrUsed, h.biSize, out.data());
  return out;
}
Bytes Interleaved(const Bytes& dib, LONG width, LONG height) { return Convert(dib, width, height, false); }
Bytes Planar(const Bytes& dib, LONG width, LONG height) { return Convert(dib, width, height, true); }

constexpr RGBQUAD kBlack{0, 0, 0, 0};
constexpr RGBQUAD kWhite{255, 255, 255, 0};

// The 24-bit 3 × 2 frame: bottom row (0, 100, 200), (1, 101, 201), (2, 102, 202) and top row
// (10, 110, 210) ... as blue, green, red, each row padded to 12 bytes.
Bytes ThreeByTwo() {
  return Dib(Header(3, 2, 24), {},
             {0, 100, 200, 1, 101, 201, 2, 102, 202, 0xAA, 0xAA, 0xAA,
              10, 110, 210, 11, 111, 211, 12, 112, 212, 0xAA, 0xAA, 0xAA});
}

TEST(DibConverters, TwentyFourBitFrameTopRowFirstInBothLayouts) {
  EXPECT_EQ(Interleaved(ThreeByTwo(), 3, 2),
            (Bytes{210, 110, 10, 211, 111, 11, 212, 112, 12, 200, 100, 0, 201, 101, 1, 202, 102, 2}));
  EXPECT_EQ(Planar(ThreeByTwo(), 3, 2),
            (Bytes{210, 200, 211, 201, 212, 202,    // red, column by column from the top
                   110, 100, 111, 101, 112, 102,    // green
                   10, 0, 11, 1, 12, 2}));          // blue
}

TEST(DibConverters, PalettizedRowsReadTheirTableAndStride) {
  struct Case {
    const char* name;
    LONG width;
    WORD depth;
    DWORD clr_used;
    std::vector<RGBQUAD> table;
    Bytes rows;  // two stored rows: bottom, then top
    Bytes expected_top_row;
    Bytes expected_bottom_row;
  };
  const RGBQUAD e1{1, 2, 3, 0}, e2{4, 5, 6, 0}, e3{7, 8, 9, 0};
  const Case cases[] = {
      // Entry 1 white: the most significant bit is the leftmost pixel.
      {"1 bit", 8, 1, 2, {kBlack, kWhite}, {0x01, 0, 0, 0, 0x80, 0, 0, 0},
       {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
      // 0x12: pixel 0 takes entry 1, pixel 1 entry 2, in the same row.
      {"4 bit", 2, 4, 3, {kBlack, e1, e2}, {0x21, 0, 0, 0, 0x12, 0, 0, 0},
       {3, 2, 1, 6, 5, 4}, {6, 5, 4, 3, 2, 1}},
      // Five pixels: the low nibble of the third byte (entry 2) is never read.
      {"4 bit, odd width", 5, 4, 3, {kBlack, e1, e2}, {0x11, 0x11, 0x12, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
      // biClrUsed 2: the rows start 8 bytes after the header; index 1 is (blue 4, green 5, red 6).
      {"8 bit", 2, 8, 2, {e1, e2}, {1, 0, 0, 0, 0, 1, 0, 0}, {3, 2, 1, 6, 5, 4}, {6, 5, 4, 3, 2, 1}},
      // Indices beyond the entries the DIB supplies are black.
      {"8 bit, index past the table", 2, 8, 2, {e1, e2}, {2, 255, 0, 0, 1, 3, 0, 0},
       {6, 5, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      // biClrUsed 0 at 1 bit: 2 entries, two to the power of the depth.
      {"1 bit, full table", 2, 1, 0, {e3, e1}, {0x40, 0, 0, 0, 0x80, 0, 0, 0},
       {3, 2, 1, 9, 8, 7}, {9, 8, 7, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes dib = Dib(Header(c.width, 2, c.depth, c.clr_used), c.table, c.rows);
    Bytes expected = c.expected_top_row;
    expected.insert(expected.end(), c.expected_bottom_row.begin(), c.expected_bottom_row.end());
    EXPECT_EQ(Interleaved(dib, c.width, 2), expected);
  }
}

TEST(DibConverters, SixteenBitPixelsAreFiveFiveFiveWithoutStretching) {
  const unsigned v = 0x8000 + 1 * 1024 + 2 * 32 + 3;  // the top bit is ignored
  const unsigned white = 0x7FFF;
  const Bytes dib = Dib(Header(2, 1, 16), {},
                        {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(white),
                         static_cast<BYTE>(white >> 8)});
  EXPECT_EQ(Interleaved(dib, 2, 1), (Bytes{8, 16, 24, 248, 248, 248}));
}

TEST(DibConverters, RowStridesAreRoundedToFourBytes) {
  struct Case {
    LONG width;
    WORD depth;
    std::uint64_t stride;
  };
  const Case cases[] = {{3, 24, 12}, {33, 1, 8}, {9, 4, 8}, {5, 4, 4}, {1, 16, 4}, {3, 8, 4},
                        {4, 32, 16}, {0, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " pixels of " << c.depth << " bits");
    EXPECT_EQ(LayoutOfDib(c.width, c.depth, 0, 40).stride, c.stride);
  }
  // The second stored row of a 33-pixel 1-bit frame starts 8 bytes after the first: its
  // leftmost pixel is set there, and comes out in the top row.
  const Bytes rows = {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0};
  const Bytes out = Interleaved(Dib(Header(33, 2, 1), {kBlack, kWhite}, rows), 33, 2);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[33 * 3], 0);
}

TEST(DibConverters, WriteNothingForOtherDepthsOrEmptySizes) {
  const Bytes pixels(64, 0x55);
  struct Case {
    LONG width, height;
    WORD depth;
  };
  const Case cases[] = {{2, 2, 32}, {2, 2, 0}, {2, 2, 2}, {2, -2, 24}, {0, 2, 24}, {-1, 2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.depth);
    const Bytes dib = Dib(Header(c.width, c.height, c.depth), {}, pixels);
    Bytes out(12, 0xEE);
    DibToInterleavedRGB(dib.data(), c.width, c.height, c.depth, 0, 40, out.data());
    EXPECT_EQ(out, Bytes(12, 0xEE));
    DibToPlanarRGB(dib.data(), c.width, c.height, c.depth, 0, 40, out.data());
    EXPECT_EQ(out, Bytes(12, 0xEE));
  }
}

TEST(DibBounds, HeaderTableAndRowsMustLieInside) {
  struct Case {
    const char* name;
    std::uint64_t available;
    LONG width, height;
    WORD depth;
    DWORD clr_used, header_size;
    bool fits;
  };
  const Case cases[] = {
      {"3 x 2 at 24 bits, exact", 64, 3, 2, 24, 0, 40, true},
      {"one byte short", 63, 3, 2, 24, 0, 40, false},
      {"8 bits, table of 256", 40 + 1024 + 8, 2, 2, 8, 0, 40, true},
      {"8 bits, table cut", 40 + 1024 + 7, 2, 2, 8, 0, 40, false},
      {"huge colour count", 1 << 20, 2, 2, 8, 0xFFFFFFFF, 40, false},
      {"huge header", 1 << 20, 2, 2, 24, 0, 0xFFFFFFF0, false},
      {"huge height", 1 << 20, 0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 40, false},
      {"negative height reads no rows", 40, 3, -2, 24, 0, 40, true},
      {"header alone is missing", 39, 3, 0, 24, 0, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DibFitsIn(c.available, c.width, c.height, c.depth, c.clr_used, c.header_size),
              c.fits);
  }
}

TEST(ClipboardDib, FieldsAreReadLittleEndianFromAWholeHeaderOnly) {
  BITMAPINFOHEADER h = Header(3, -2, 8, 7);
  h.biSize = 52;
  Bytes bytes(sizeof(h));
  std::memcpy(bytes.data(), &h, sizeof(h));
  ClipboardDibFields fields;
  ASSERT_TRUE(ReadClipboardDibFields(bytes.data(), bytes.size(), &fields));
  EXPECT_EQ(fields.header_size, 52u);
  EXPECT_EQ(fields.width, 3);
  EXPECT_EQ(fields.height, -2);
  EXPECT_EQ(fields.depth, 8);
  EXPECT_EQ(fields.colour_count, 7u);
  EXPECT_FALSE(ReadClipboardDibFields(bytes.data(), 39, &fields));
  // A block that holds less than its header claims is refused before any conversion.
  const Bytes dib = ThreeByTwo();
  ASSERT_TRUE(ReadClipboardDibFields(dib.data(), dib.size(), &fields));
  EXPECT_TRUE(DibFitsIn(dib.size(), fields));
  EXPECT_FALSE(DibFitsIn(dib.size() - 1, fields));
}

TEST(FrameSizes, ImageAndHeaderSizes) {
  EXPECT_EQ(FrameImageSize(Header(3, 2, 24)), 18u);  // not aligned to 4 bytes
  EXPECT_EQ(FrameHeaderSize(Header(3, 2, 24)), 40u);
  EXPECT_EQ(FrameImageSize(Header(3, 2, 24, 0, 24)), 24u);
  EXPECT_EQ(FrameImageSize(Header(5, 3, 1)), 1u);  // 15 bits truncate to 1 byte
  EXPECT_EQ(FrameHeaderSize(Header(2, 2, 8, 2)), 48u);
  BITMAPINFOHEADER no_size = Header(2, 2, 8, 3);
  no_size.biSize = 0;
  EXPECT_EQ(FrameHeaderSize(no_size), 52u);
  // Negative heights give a negative size, truncated toward zero, as its 32-bit pattern.
  EXPECT_EQ(static_cast<LONG>(FrameImageSize(Header(3, -2, 24))), -18);
  EXPECT_EQ(static_cast<LONG>(FrameImageSize(Header(5, -3, 1))), -1);
  // The product wraps in 32 bits instead of overflowing.
  EXPECT_EQ(FrameImageSize(Header(0x10000, 0x10000, 8)), 0u);
}

TEST(LittleEndianReaders, ReadFieldsAndMoveTheCursor) {
  const BYTE bytes[] = {0x28, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12};
  std::size_t cursor = 0;
  EXPECT_EQ(ReadDwordLE(bytes, cursor), 40u);
  EXPECT_EQ(cursor, 4u);
  EXPECT_EQ(ReadLongLE(bytes, cursor), -2);
  EXPECT_EQ(cursor, 8u);
  EXPECT_EQ(ReadWordLE(bytes, cursor), 0x1234);
  EXPECT_EQ(cursor, 10u);
  cursor = 4;
  EXPECT_EQ(ReadDwordLE(bytes, cursor), 0xFFFFFFFEu);
}

TEST(Gray, AverageTruncatesAndWorksInPlace) {
  Bytes rgb = {10, 20, 31, 255, 255, 254, 0, 0, 2};
  RgbToGray(rgb.data(), rgb.data(), 3);
  EXPECT_EQ(rgb, (Bytes{20, 254, 0, 255, 255, 254, 0, 0, 2}));
}

}  // namespace
