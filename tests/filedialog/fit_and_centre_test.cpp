#include "filedialog/fit_and_centre.h"

#include <gtest/gtest.h>

namespace vellumark {
namespace {

struct FitCase {
  const char* what;
  RECT box;
  std::size_t columns;
  std::size_t rows;
  RECT expected;
};

TEST(FitAndCentre, FitsAndCentresThePicture) {
  const FitCase cases[] = {
      {"wide picture: full width, 276 x 207", {0, 0, 276, 276}, 800, 600, {0, 34, 276, 241}},
      {"tall picture: full height, 207 x 276", {0, 0, 276, 276}, 600, 800, {34, 0, 241, 276}},
      {"same shape: a small picture is enlarged", {0, 0, 276, 276}, 100, 100, {0, 0, 276, 276}},
      {"fitted height trunc(143.33), offset 36", {0, 0, 215, 215}, 300, 200, {0, 36, 215, 179}},
      {"fitted height 275.72 truncates to 275", {0, 0, 276, 276}, 1000, 999, {0, 0, 276, 275}},
      {"box away from the origin", {10, 20, 286, 296}, 800, 600, {10, 54, 286, 261}},
      {"box at negative coordinates", {-100, -50, 176, 226}, 800, 600, {-100, -16, 176, 191}},
      // 400 x 300 box: fitted width trunc(600 * 300 / 800) = 225, offset (400 - 225) / 2 = 87.
      {"oblong box, tall picture", {100, 50, 500, 350}, 600, 800, {187, 50, 412, 350}},
      // Undefined ratios take the second branch; no quotient may turn into a wild integer.
      {"picture without pixels", {0, 0, 276, 276}, 0, 0, {138, 0, 138, 276}},
      {"box without area", {5, 5, 5, 5}, 800, 600, {5, 5, 5, 5}},
      // Boxes whose sides, spare room or edges do not fit 32 bits on the way (found by fuzzing).
      {"box wider than half the coordinate range", {-2000000000, 0, 2000000000, 100}, 100, 100,
       {-50, 0, 50, 100}},
      {"box taller than half the coordinate range", {0, -2000000000, 100, 2000000000}, 100, 100,
       {0, -50, 100, 50}},
      {"inside-out box, picture wider than any box: edges held at the range",
       {4194304, 0, 64532, 276}, 0x0200000000000320u, 0x5800u, {INT32_MIN, 0, INT32_MAX, 276}},
  };
  for (const FitCase& c : cases) {
    const RECT r = FitAndCentre(c.box, c.columns, c.rows);
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right, c.expected.right) << c.what;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
  }
}

}  // namespace
}  // namespace vellumark
