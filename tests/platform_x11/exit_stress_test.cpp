// Programs of the layer that end at any moment of their life end cleanly: the stress program
// (exit_stress_program.cpp) is run many times on the test display, each run ending after a
// different delay in one of its scenarios (windows of several threads, a capture preview
// moving between a frame and the desktop, the open-file dialog, a message box, all at once).
// Every run must end by itself with status 0 and nothing on standard error: no crash, no hang,
// and, in the sanitizer builds, no report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/test_display.h"

namespace {

using vellumark::testsupport::Program;

const std::string kProgram = VELLUMARK_BINARY_DIR "/tests/platform_x11/exit_stress_program";

// Runs per scenario; VELLUMARK_EXIT_STRESS_RUNS changes it (for a longer hunt by hand).
int RunsPerScenario() {
  const char* runs = std::getenv("VELLUMARK_EXIT_STRESS_RUNS");
  return runs != nullptr ? std::max(1, std::atoi(runs)) : 24;
}

class ExitStressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExitStressTest, EveryRunEndsCleanlyWhereverItStops) {
  const std::string display = vellumark::testsupport::UseTestDisplay();
  ASSERT_FALSE(display.empty()) << "the xvfb fixture is not running";
  const std::string scenario = GetParam();
  // The delays cover the start (before the first window is shown), the first paints and the
  // steady state; the same seed gives the same delays, so a failure can be run again.
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(scenario)));
  std::uniform_int_distribution<int> delay_ms(0, 400);
  const int runs = RunsPerScenario();
  int clean = 0;
  for (int run = 0; run < runs; ++run) {
    const int delay = run == 0 ? 0 : delay_ms(random);
    Program program(kProgram, {scenario, std::to_string(delay)},
                    vellumark::testsupport::EnvironmentWithDisplay(display));
    const int status = program.WaitForExit(30000);
    const std::string errors = program.Errors();
    EXPECT_EQ(status, 0) << scenario << " ending after " << delay << " ms: "
                         << (status == -1 ? "still running after 30 s" : "status " + std::to_string(status))
                         << "\n" << errors;
    EXPECT_EQ(errors, "") << scenario << " ending after " << delay << " ms";
    if (status == 0 && errors.empty()) ++clean;
    if (HasFailure()) break;  // the first failure says it all; the rest would repeat it
  }
  EXPECT_EQ(clean, runs);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ExitStressTest,
                         ::testing::Values("threads", "capture", "dialog", "message", "all"));

}  // namespace
