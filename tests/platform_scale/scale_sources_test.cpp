/*
 * Checks how a display scale factor is picked from several optional settings, and how the DPI
 * among them is parsed out of X resource text. The parser's optional number has the form the
 * chooser takes as its last source.
 */
#include "platform/window/scale_sources.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct SourcesCase {
  const char* name;
  // Filled by position: own variable, GDK_SCALE, GDK_DPI_SCALE, Xft.dpi; null or nullopt means
  // unset.
  ScaleSources sources;
  double factor;
};

TEST(ScaleSourcesTest, TheFirstUsableSourceGivesTheFactor) {
  // A rejected value falls through instead of being clamped: "2x" yields to GDK's 2, and "9" alone
  // ends at 1.0. A DPI is divided by 96 and rounded to quarters: 130 / 96 is about 1.35, so 1.25.
  const SourcesCase cases[] = {
      {"nothing set", {}, 1.0},
      {"own variable", {"1.5", nullptr, nullptr, 192.0}, 1.5},
      {"own variable beats GDK", {"1.25", "2", nullptr, std::nullopt}, 1.25},
      {"own variable not a number", {"2x", "2", nullptr, std::nullopt}, 2.0},
      {"own variable empty", {"", nullptr, nullptr, 144.0}, 1.5},
      {"own variable too large", {"9", nullptr, nullptr, std::nullopt}, 1.0},
      {"own variable too small", {"0.1", nullptr, nullptr, std::nullopt}, 1.0},
      {"GDK_SCALE", {nullptr, "2", nullptr, 96.0}, 2.0},
      {"GDK_SCALE with text scale", {nullptr, "2", "0.75", std::nullopt}, 1.5},
      {"GDK_SCALE whole numbers only", {nullptr, "1.5", nullptr, 120.0}, 1.25},
      {"GDK_DPI_SCALE alone is no factor", {nullptr, nullptr, "2", std::nullopt}, 1.0},
      {"Xft.dpi 192", {nullptr, nullptr, nullptr, 192.0}, 2.0},
      {"Xft.dpi 144", {nullptr, nullptr, nullptr, 144.0}, 1.5},
      {"Xft.dpi to a quarter", {nullptr, nullptr, nullptr, 130.0}, 1.25},
      {"Xft.dpi 96", {nullptr, nullptr, nullptr, 96.0}, 1.0},
      {"Xft.dpi 0", {nullptr, nullptr, nullptr, 0.0}, 1.0},
  };
  for (const SourcesCase& c : cases) {
    EXPECT_DOUBLE_EQ(ChooseScaleFactor(c.sources), c.factor) << c.name;
  }
}

TEST(ScaleSourcesTest, XftDpiIsReadFromTheResourceDatabase) {
  EXPECT_EQ(ResourceDpi("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
  EXPECT_EQ(ResourceDpi("Xft.dpi: 120"), 120.0);
  EXPECT_EQ(ResourceDpi("Xft.dpi:\t96\nXft.dpi:\t144\n"), 144.0);  // the last one holds
  EXPECT_EQ(ResourceDpi("Xcursor.size:\t48\n"), std::nullopt);
  EXPECT_EQ(ResourceDpi("Xft.dpi:\tlarge\n"), std::nullopt);
  EXPECT_EQ(ResourceDpi("Xft.dpi:\t-5\n"), std::nullopt);
  // The name must match from its start; a plain substring search would wrongly return 192.
  EXPECT_EQ(ResourceDpi("MyXft.dpi:\t192\n"), std::nullopt);
  EXPECT_EQ(ResourceDpi(""), std::nullopt);
}

}  // namespace
}  // namespace platform
