// vellumark as a person runs it on an X display, with and without a window manager: the window
// titled "main" shows its seven lines whatever the command line holds, draws them again after
// being covered, resized and uncovered, and closing it ends the program with status 0. Without
// a display it says so in one line and fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/app/instruction_lines.h"
#include "tests/app/program_fixture.h"
#include "tests/support/reference_image.h"

namespace vellumark::apptest {
namespace {

using platform::testing::Pixels;

// The top-left part of the client area that holds every line (the window may be larger).
Pixels TopLeft(const Pixels& pixels, int width, int height) {
  Pixels part;
  part.width = std::min(width, pixels.width);
  part.height = std::min(height, pixels.height);
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) part.bgrx.push_back(pixels.At(x, y));
  }
  return part;
}

TEST(ProgramWithoutDisplay, SaysSoInOneLineAndFails) {
  for (const std::string display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    testsupport::Program vellumark(VELLUMARK_BINARY_DIR "/app/vellumark", {},
                                   testsupport::EnvironmentWithDisplay(display));
    ASSERT_EQ(vellumark.WaitForExit(10000), 1);
    const std::string errors = vellumark.Errors();
    EXPECT_EQ(errors.rfind("vellumark: cannot open display ", 0), 0u) << errors;
    EXPECT_NE(errors.find(display.empty() ? "DISPLAY is not set" : display), std::string::npos);
    EXPECT_NE(errors.find("vellumark-convert"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
  }
}

TEST_P(ProgramTest, ShowsItsInstructionsWhateverTheCommandLineHolds) {
  auto vellumark = StartVellumark({"--color", "/nonexistent/picture.png", "-j", "4"});
  const XWindowId window = WaitForWindow("main");
  ASSERT_NE(window, 0u) << vellumark->Errors();
  EXPECT_EQ(WaitForInstructions(window), "");
  const Pixels shown = TopLeft(ScreenPixelsOf(window), 720, 290);
  EXPECT_TRUE(testsupport::MatchesReference(shown, "app", "main_window", 8));
  if (GetParam() == Desktop::kBareX) {
    platform::testing::SavePng(shown, testsupport::OutputPath("vellumark-main-window.png"));
  }
  EXPECT_TRUE(vellumark->Running());
  EXPECT_EQ(vellumark->Errors(), "");
}

TEST_P(ProgramTest, DrawsTheLinesAgainAfterBeingCoveredResizedAndUncovered) {
  auto vellumark = StartVellumark();
  const XWindowId window = WaitForWindow("main");
  ASSERT_NE(window, 0u) << vellumark->Errors();
  ASSERT_EQ(WaitForInstructions(window), "");

  // Another window over the middle of the text, then gone.
  const RECT client = RectOf(window);
  const RECT middle{client.left + 40, client.top + 60, client.left + 500, client.top + 210};
  const XWindowId cover = probe_->Cover(middle, RGB(200, 40, 40));
  ASSERT_TRUE(WaitUntil([&] {
    const auto pixels = probe_->ScreenPixels({middle.left + 10, middle.top + 10,
                                              middle.left + 11, middle.top + 11});
    return !pixels.empty() && pixels[0] == RGB(200, 40, 40);
  }));
  probe_->Uncover(cover);
  EXPECT_EQ(WaitForInstructions(window), "") << "after being uncovered";

  // Narrower than the lines and too short for the last ones, then large again.
  for (SIZE size : {SIZE{360, 200}, SIZE{900, 600}}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    Xdotool("windowsize " + std::to_string(window) + " " + std::to_string(size.cx) + " " +
            std::to_string(size.cy));
    ASSERT_TRUE(WaitUntil([&] {
      const RECT now = RectOf(window);
      return now.right - now.left == size.cx && now.bottom - now.top == size.cy;
    })) << "the window was not resized";
    EXPECT_EQ(WaitForInstructions(window), "");
  }
  EXPECT_TRUE(vellumark->Running());
}

TEST_P(ProgramTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
  auto vellumark = StartVellumark();
  const XWindowId window = WaitForWindow("main");
  ASSERT_NE(window, 0u) << vellumark->Errors();
  ASSERT_EQ(WaitForInstructions(window), "");
  Close(window);
  EXPECT_EQ(vellumark->WaitForExit(10000), 0);
  EXPECT_EQ(vellumark->Errors(), "");
}

// The open-file dialog is laid out from its initialisation (its size from the screen's, its place
// centred): the desktop must first see it where and as large as it ends up, mapped once, not at
// its template's size and then moved.
TEST_P(ProgramTest, TheDialogFirstAppearsWhereItEndsUp) {
  auto vellumark = StartVellumark();
  const XWindowId main_window = WaitForWindow("main");
  ASSERT_NE(main_window, 0u) << vellumark->Errors();
  ASSERT_EQ(WaitForInstructions(main_window), "");
  probe_->WatchRoot();
  probe_->TakeRootEvents();
  const RECT main_rect = RectOf(main_window);
  ClickAt({(main_rect.left + main_rect.right) / 2, (main_rect.top + main_rect.bottom) / 2}, 1);
  const XWindowId dialog = WaitForWindow("Open");
  ASSERT_NE(dialog, 0u) << vellumark->Errors();
  // Whatever moves would follow the map come within this time.
  WaitUntil([] { return false; }, 1000);
  const std::vector<x11test::XProbe::RootEvent> events = probe_->TakeRootEvents();
  const XWindowId shown = probe_->OnRootHolding(dialog);
  ASSERT_NE(shown, 0u);
  const auto final_geometry = probe_->GeometryOf(shown);
  ASSERT_TRUE(final_geometry);

  int maps = 0;
  std::optional<RECT> rect;  // as the server last said
  std::optional<RECT> at_map;
  std::string history;
  for (const auto& event : events) {
    if (event.window != shown) continue;
    switch (event.kind) {
      case x11test::XProbe::RootEvent::kCreate:
      case x11test::XProbe::RootEvent::kConfigure:
        rect = event.rect;
        history += " configured " + std::to_string(event.rect.left) + "," +
                   std::to_string(event.rect.top) + " " +
                   std::to_string(event.rect.right - event.rect.left) + "x" +
                   std::to_string(event.rect.bottom - event.rect.top);
        break;
      case x11test::XProbe::RootEvent::kMap:
        ++maps;
        if (!at_map) at_map = rect;
        history += " mapped";
        break;
      default: break;
    }
  }
  EXPECT_EQ(maps, 1) << history;
  ASSERT_TRUE(at_map) << "no geometry before the map:" << history;
  const RECT end = final_geometry->rect;
  EXPECT_TRUE(at_map->left == end.left && at_map->top == end.top &&
              at_map->right - at_map->left == end.right - end.left &&
              at_map->bottom - at_map->top == end.bottom - end.top)
      << "ends at " << end.left << "," << end.top << " " << end.right - end.left << "x"
      << end.bottom - end.top << ";" << history;
  Close(dialog);
  ASSERT_TRUE(WaitUntil([&] { return probe_->FindByTitle("Open") == 0; }));
  Close(main_window);
  EXPECT_EQ(vellumark->WaitForExit(10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramTest,
                         ::testing::Values(Desktop::kBareX, Desktop::kOpenbox), DesktopName);

}  // namespace
}  // namespace vellumark::apptest
