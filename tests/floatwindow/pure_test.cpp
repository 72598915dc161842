// The floating window's platform-free arithmetic: default placement, aspect fit, centring,
// nearest-neighbour sampling of pixel buffers, ScaleBytesNearest and the cut of long texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "floatwindow/float_placement.h"
#include "floatwindow/picture_fit.h"
#include "floatwindow/pixel_sampling.h"
#include "floatwindow/scale_bytes_nearest.h"
#include "floatwindow/text_buffer.h"

namespace {

using namespace vellumark;

void ExpectRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

TEST(DefaultPlacement, FifthsOfTheScreenHeightOnBothAxes) {
  ExpectRect(DefaultPlacement(768), 153, 153, 614, 614);      // 768/5, 3072/5 truncated
  ExpectRect(DefaultPlacement(1080), 216, 216, 864, 864);
  ExpectRect(DefaultPlacement(4), 0, 0, 3, 3);
}

struct FitCase {
  int client_w, client_h, source_w, source_h;
  LONG right, bottom;
};

TEST(AspectFit, FillsOneSideAndTruncatesTheOther) {
  const FitCase cases[] = {
      {300, 300, 100, 50, 300, 150},   // wider than the client: full width
      {300, 300, 50, 100, 150, 300},   // taller: full height
      {300, 200, 600, 400, 300, 200},  // equal ratios take the full-height branch
      {300, 300, 300, 151, 300, 151},
      {453, 431, 7, 3, 453, 194},      // 3 × 453 ÷ 7 = 194.14
      {2, 2, 4, 4, 2, 2},
      {300, 300, 1, 1000, 0, 300},     // 1 × 300 ÷ 1000 = 0.3: no columns
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source_w << "x" << c.source_h << " in " << c.client_w
                                    << "x" << c.client_h);
    ExpectRect(AspectFit(c.client_w, c.client_h, c.source_w, c.source_h), 0, 0, c.right,
               c.bottom);
  }
}

TEST(AspectFit, NothingToFitGivesAnEmptyPicture) {
  ExpectRect(AspectFit(300, 300, 0, 50), 0, 0, 0, 0);
  ExpectRect(AspectFit(300, 300, 50, 0), 0, 0, 0, 0);
  ExpectRect(AspectFit(0, 0, 50, 50), 0, 0, 0, 0);
  ExpectRect(AspectFit(300, 300, -4, 5), 0, 0, 0, 0);
}

TEST(CentredOrigin, DropsTheHalfPixelTowardZero) {
  EXPECT_EQ(CentredOrigin(300, 300, 300, 150).y, 75);
  EXPECT_EQ(CentredOrigin(300, 300, 300, 151).y, 74);
  EXPECT_EQ(CentredOrigin(300, 300, 300, 151).x, 0);
  EXPECT_EQ(CentredOrigin(453, 431, 200, 100).x, 126);
  // A picture larger than the client area: -0.5 truncates to 0, -1.5 to -1.
  EXPECT_EQ(CentredOrigin(300, 300, 301, 303).x, 0);
  EXPECT_EQ(CentredOrigin(300, 300, 301, 303).y, -1);
}

TEST(PixelSampling, KnownFormatsAreTheSixCodes) {
  for (int code : {1, -1, 2, -2, 3, -3}) EXPECT_TRUE(IsKnownPixelFormat(code)) << code;
  for (int code : {0, 4, -4, 100}) EXPECT_FALSE(IsKnownPixelFormat(code)) << code;
}

TEST(PixelSampling, NearestSourceTruncatesAndStaysInside) {
  EXPECT_EQ(NearestSource(0, 2.0f, 4), 0);
  EXPECT_EQ(NearestSource(1, 2.0f, 4), 2);
  EXPECT_EQ(NearestSource(2, 1.5f, 4), 3);
  EXPECT_EQ(NearestSource(5, 1.0f, 4), 3);  // held below the limit
  // Products outside the line, and beyond what an int holds (found by fuzzing).
  EXPECT_EQ(NearestSource(3, -2.0f, 4), 0);
  EXPECT_EQ(NearestSource(-1000, 3.0e30f, 4), 0);
  EXPECT_EQ(NearestSource(1000000, 3.0e30f, 4), 3);
  EXPECT_EQ(NearestSource(1, std::numeric_limits<float>::quiet_NaN(), 4), 0);
}

TEST(PixelSampling, RowsInEachByteOrder) {
  const BYTE bytes[] = {255, 0, 0, 10, 20, 30};  // two 3-byte pixels, or six gray ones
  COLORREF out[2];
  SamplePixelRow(bytes, 2, 2, 0, 1.0f, 2, out);
  EXPECT_EQ(out[0], RGB(255, 0, 0));
  EXPECT_EQ(out[1], RGB(10, 20, 30));
  SamplePixelRow(bytes, 2, -3, 0, 1.0f, 2, out);
  EXPECT_EQ(out[0], RGB(0, 0, 255));
  EXPECT_EQ(out[1], RGB(30, 20, 10));
  SamplePixelRow(bytes, 3, 1, 1, 2.0f, 2, out);  // row 1 of a 3 × 2 gray buffer, columns 0, 2
  EXPECT_EQ(out[0], RGB(10, 10, 10));
  EXPECT_EQ(out[1], RGB(30, 30, 30));
}

TEST(ScaleBytesNearest, TakesTheTruncatedSourcePositions) {
  // Width 4, height 2 down to width 2, height 1: columns 0 and 2 of row 0.
  const BYTE source[] = {1, 2, 3, 4, 5, 6, 7, 8};
  BYTE destination[2] = {0, 0};
  EXPECT_EQ(ScaleBytesNearest(source, 2, 4, destination, 1, 2), 0);
  EXPECT_EQ(destination[0], 1);
  EXPECT_EQ(destination[1], 3);

  // 2 × 2 up to 3 × 4 (height 3, width 4): rows 0, 0, 1 and columns 0, 0, 1, 1.
  const BYTE small[] = {10, 20, 30, 40};
  std::vector<BYTE> big(12);
  ScaleBytesNearest(small, 2, 2, big.data(), 3, 4);
  EXPECT_EQ(big, (std::vector<BYTE>{10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40}));
}

TEST(ScaleBytesNearest, WritesNothingForAnEmptyDestinationOrSource) {
  const BYTE source[] = {1, 2, 3, 4};
  BYTE destination[4] = {9, 9, 9, 9};
  EXPECT_EQ(ScaleBytesNearest(source, 2, 2, destination, 0, 2), 0);
  EXPECT_EQ(ScaleBytesNearest(source, 2, 2, destination, 2, -1), 0);
  EXPECT_EQ(ScaleBytesNearest(source, 0, 2, destination, 2, 2), 0);
  EXPECT_EQ(std::vector<BYTE>(destination, destination + 4), (std::vector<BYTE>{9, 9, 9, 9}));
}

TEST(CopyCut, CopiesShortTextAndCutsLongTextAtACharacterBoundary) {
  char buffer[6];
  CopyCut(buffer, sizeof buffer, "abc");
  EXPECT_STREQ(buffer, "abc");
  CopyCut(buffer, sizeof buffer, "abcdefgh");
  EXPECT_STREQ(buffer, "abcde");
  CopyCut(buffer, sizeof buffer, nullptr);
  EXPECT_STREQ(buffer, "");
  // "abcd" then "é" (two bytes): the whole character does not fit, so none of it is kept.
  CopyCut(buffer, sizeof buffer, "abcd\xC3\xA9");
  EXPECT_STREQ(buffer, "abcd");
  const std::string long_title(300, 't');
  char title[200];
  CopyCut(title, sizeof title, long_title.c_str());
  EXPECT_EQ(std::string(title), std::string(199, 't'));
}

}  // namespace
