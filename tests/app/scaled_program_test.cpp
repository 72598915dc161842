// The real vellumark on a 3840 × 2160 screen at scale factors 1, 1.5 and 2: the main window and
// a message box drawn at twice the size are the factor-1 pictures drawn larger, not stretched:
// scaled down by two they match the factor-1 pictures, their glyphs are twice as tall and their
// edges as sharp. Screenshots go to the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "platform/api.h"
#include "tests/app/program_fixture.h"
#include "tests/convert/test_folder.h"
#include "tests/support/program.h"
#include "tests/support/reference_image.h"

namespace vellumark::apptest {
namespace {

using platform::testing::Pixels;

int Gray(std::uint32_t bgrx) {
  return (static_cast<int>(bgrx & 0xFF) + static_cast<int>((bgrx >> 8) & 0xFF) +
          static_cast<int>((bgrx >> 16) & 0xFF)) / 3;
}

Pixels Crop(const Pixels& p, int width, int height) {
  Pixels out{std::min(width, p.width), std::min(height, p.height), {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.bgrx.push_back(p.At(x, y));
  }
  return out;
}

// Every n × n block averaged into one gray pixel.
Pixels Reduced(const Pixels& p, int n) {
  Pixels out{p.width / n, p.height / n, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum = 0;
      for (int dy = 0; dy < n; ++dy) {
        for (int dx = 0; dx < n; ++dx) sum += Gray(p.At(n * x + dx, n * y + dy));
      }
      const auto g = static_cast<std::uint32_t>(sum / (n * n));
      out.bgrx.push_back(g | g << 8 | g << 16);
    }
  }
  return out;
}

// Each pixel made four, with the ones between mixed from their neighbours: text stretched, as a
// program that draws small and lets the compositor enlarge it would show it.
Pixels Stretched(const Pixels& p) {
  Pixels out{p.width * 2, p.height * 2, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const double sx = std::max(0.0, (x + 0.5) / 2 - 0.5), sy = std::max(0.0, (y + 0.5) / 2 - 0.5);
      const int x0 = std::min(static_cast<int>(sx), p.width - 1), y0 = std::min(static_cast<int>(sy), p.height - 1);
      const int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
      const double fx = sx - x0, fy = sy - y0;
      const double g = (1 - fy) * ((1 - fx) * Gray(p.At(x0, y0)) + fx * Gray(p.At(x1, y0))) +
                       fy * ((1 - fx) * Gray(p.At(x0, y1)) + fx * Gray(p.At(x1, y1)));
      const auto v = static_cast<std::uint32_t>(std::lround(g));
      out.bgrx.push_back(v | v << 8 | v << 16);
    }
  }
  return out;
}

// The mean difference of gray between two pictures of the same size, 0 to 255.
double MeanDifference(const Pixels& a, const Pixels& b) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) sum += std::abs(Gray(a.At(x, y)) - Gray(b.At(x, y)));
  }
  return sum / (static_cast<double>(a.width) * a.height);
}

// The first run of rows with ink (gray below 96) at or below row `from`: its top and height.
std::pair<int, int> InkBand(const Pixels& p, int from) {
  auto has_ink = [&](int y) {
    for (int x = 0; x < p.width; ++x) {
      if (Gray(p.At(x, y)) < 96) return true;
    }
    return false;
  };
  int top = from;
  while (top < p.height && !has_ink(top)) ++top;
  int bottom = top;
  while (bottom < p.height && has_ink(bottom)) ++bottom;
  return {top, bottom - top};
}

// How many pixels an edge between paper (gray 200 and up) and ink (64 and below) takes across,
// on average over every such edge along the rows: 1 when ink meets paper directly.
double MeanEdgeWidth(const Pixels& p) {
  long long edges = 0, width = 0;
  for (int y = 0; y < p.height; ++y) {
    int last_extreme_x = -1;
    int last_extreme = 0;  // +1 paper, -1 ink
    for (int x = 0; x < p.width; ++x) {
      const int g = Gray(p.At(x, y));
      const int kind = g >= 200 ? 1 : g <= 64 ? -1 : 0;
      if (kind == 0) continue;
      if (last_extreme != 0 && kind != last_extreme) {
        ++edges;
        width += x - last_extreme_x;
      }
      last_extreme = kind;
      last_extreme_x = x;
    }
  }
  return edges ? static_cast<double>(width) / edges : 0;
}

struct Shots {
  Pixels main;
  Pixels box;
};

class ScaledProgramTest : public ProgramTest {
 protected:
  // The main window with its lines, then the message box a file that is no picture brings.
  Shots ShotsAt(const std::string& factor) {
    setenv("VELLUMARK_SCALE", factor.c_str(), 1);
    auto vellumark = StartVellumark();
    unsetenv("VELLUMARK_SCALE");
    Shots shots;
    const XWindowId main = WaitForWindow("main");
    EXPECT_NE(main, 0u) << vellumark->Errors();
    if (!main) return shots;
    shots.main = Steady(main);
    platform::testing::SavePng(shots.main,
                               testsupport::OutputPath("vellumark_main_at_" + factor + ".png"));

    const RECT client = RectOf(main);
    ClickAt({client.left + 400, client.top + 700}, 1);
    EXPECT_NE(WaitForWindow("Open"), 0u);
    Xdotool("type --delay 10 '" + folder_ / "notes.png" + "'");
    Xdotool("key Return");
    const XWindowId box = WaitForWindow("vellumark");
    EXPECT_NE(box, 0u) << "no message box";
    if (box) {
      shots.box = Steady(box);
      platform::testing::SavePng(shots.box,
                                 testsupport::OutputPath("vellumark_box_at_" + factor + ".png"));
      Xdotool("key Return");
    }
    WaitUntil([&] { return probe_->FindByTitle("vellumark") == 0; });
    Close(main);
    EXPECT_EQ(vellumark->WaitForExit(10000), 0);
    EXPECT_EQ(vellumark->Errors(), "");
    return shots;
  }

  // The window's pixels once two looks a moment apart agree and show some ink.
  Pixels Steady(XWindowId window) {
    Pixels last;
    WaitUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Pixels now = ScreenPixelsOf(window);
      const bool same = now.width > 0 && now.bgrx == last.bgrx && InkBand(now, 0).second > 0;
      last = std::move(now);
      return same;
    });
    return last;
  }

  // Runs xrdb with `options` on the test display, `input` on its standard input.
  int Xrdb(const std::string& options, const std::string& input) {
    const std::string command =
        "printf '" + input + "' | DISPLAY=" + display_ + " xrdb " + options + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  void SetUp() override {
    ProgramTest::SetUp();
    vellumark::testing::WriteWholeFile(folder_ / "notes.png", "a shopping list, not a picture\n");
  }

  vellumark::testing::TestFolder folder_;
};

TEST_P(ScaledProgramTest, TwiceTheFactorIsTheSamePictureTwiceAsLargeAndAsSharp) {
  std::map<std::string, Shots> at;
  for (const char* factor : {"1", "1.5", "2"}) at[factor] = ShotsAt(factor);
  const Shots& one = at["1"];
  const Shots& two = at["2"];
  ASSERT_GT(one.main.width, 0);
  ASSERT_GT(two.main.width, 0);
  ASSERT_GT(one.box.width, 0);
  ASSERT_GT(two.box.width, 0);

  // The banner's glyphs: 1.5 and 2 times as tall, at 1.5 and 2 times the distance from the top.
  const auto [top1, height1] = InkBand(one.main, 0);
  for (const auto& [factor, scale] : {std::pair{"1.5", 1.5}, std::pair{"2", 2.0}}) {
    const auto [top, height] = InkBand(at[factor].main, 0);
    EXPECT_NEAR(height, scale * height1, 1.5) << factor;
    EXPECT_NEAR(top, scale * top1, 2.0) << factor;
  }

  // The instruction lines' area and the whole box, halved, against the factor-1 pictures, both
  // seen through 4 × 4 blocks: text laid out at 26 pixels is not exactly twice text laid out at
  // 13 (each size has its own rounded advances), so a glyph may stand a pixel or two aside. The
  // lines one line lower differ by about 27 through the same blocks.
  const Pixels lines1 = Crop(one.main, 700, 280);
  const Pixels lines2 = Crop(two.main, 1400, 560);
  EXPECT_LT(MeanDifference(Reduced(lines1, 4), Reduced(lines2, 8)), 8.0);
  EXPECT_NEAR(two.box.width, 2 * one.box.width, 8);
  EXPECT_NEAR(two.box.height, 2 * one.box.height, 4);
  const int box_width = std::min(one.box.width, two.box.width / 2);
  const int box_height = std::min(one.box.height, two.box.height / 2);
  EXPECT_LT(MeanDifference(Reduced(Crop(one.box, box_width, box_height), 4),
                           Reduced(Crop(two.box, 2 * box_width, 2 * box_height), 8)),
            8.0);

  // Sharp: an edge between ink and paper takes no more pixels at 2 than at 1, where the
  // factor-1 text stretched to twice its size takes clearly more.
  const double sharp1 = MeanEdgeWidth(lines1);
  const double sharp2 = MeanEdgeWidth(lines2);
  const double stretched = MeanEdgeWidth(Stretched(lines1));
  EXPECT_LE(sharp2, sharp1 * 1.25) << "factor 1: " << sharp1 << ", stretched: " << stretched;
  EXPECT_GT(stretched, sharp1 * 1.5) << "the measure tells stretched text from sharp";
}

TEST_P(ScaledProgramTest, TheDesktopsFontResolutionChoosesTheFactor) {
  // A desktop set to 144 dpi (Xft.dpi in the resource database, as GNOME and KDE set it) draws
  // the main window as VELLUMARK_SCALE=1.5 does.
  auto main_window_with = [this](const std::string& variable) {
    std::vector<std::string> env = testsupport::EnvironmentWithDisplay(display_);
    if (!variable.empty()) env.push_back(variable);
    testsupport::Program vellumark(VELLUMARK_BINARY_DIR "/app/vellumark", {}, env);
    const XWindowId main = WaitForWindow("main");
    EXPECT_NE(main, 0u) << vellumark.Errors();
    Pixels shot;
    if (main) {
      shot = Crop(Steady(main), 1200, 500);
      Close(main);
    }
    EXPECT_EQ(vellumark.WaitForExit(10000), 0);
    return shot;
  };
  ASSERT_EQ(Xrdb("-nocpp -merge", "Xft.dpi: 144\n"), 0);
  const Pixels from_resources = main_window_with("");
  ASSERT_EQ(Xrdb("-nocpp -remove", "Xft.dpi\n"), 0);
  const Pixels from_variable = main_window_with("VELLUMARK_SCALE=1.5");
  const Pixels unscaled = main_window_with("");
  ASSERT_GT(from_resources.width, 0);
  EXPECT_TRUE(from_resources.bgrx == from_variable.bgrx);
  EXPECT_FALSE(from_resources.bgrx == unscaled.bgrx);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledProgramTest, ::testing::Values(Desktop::kBareX),
                         DesktopName);

}  // namespace
}  // namespace vellumark::apptest
