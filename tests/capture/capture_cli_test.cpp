// vellumark-capture's command line and the messages for a driver that gives no frames.
#include <gtest/gtest.h>

#include "capture/capture_cli.h"

namespace {

using vellumark::CaptureOptions;
using vellumark::OpenFailureMessage;
using vellumark::ParseCaptureOptions;

// Both parser tests pass the arguments without a program name, so the first element is already an
// option or the file.
TEST(CaptureCli, OptionsInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    CaptureOptions::Action action;
    int device;
    bool gray, preview, test_pattern;
    std::string file;
  };
  using A = CaptureOptions::Action;
  // The expected values follow the order of the fields. A device may come as the next argument or
  // after an equals sign, and a lone -- ends the options, so --odd-name.png counts as the file.
  // With --help a file given beside it is still kept.
  const Case cases[] = {
      {{"shot.png"}, A::kGrab, 0, false, false, false, "shot.png"},
      {{"--gray", "shot.png", "--device", "2"}, A::kGrab, 2, true, false, false, "shot.png"},
      {{"--device=1", "--preview", "--test-pattern", "a.png"}, A::kGrab, 1, false, true, true, "a.png"},
      {{"--", "--odd-name.png"}, A::kGrab, 0, false, false, false, "--odd-name.png"},
      {{"--list", "--test-pattern"}, A::kList, 0, false, false, true, ""},
      {{"x.png", "--help"}, A::kHelp, 0, false, false, false, "x.png"},
      {{"--version"}, A::kVersion, 0, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const auto parse = ParseCaptureOptions(c.args);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.options.action, c.action);
    EXPECT_EQ(parse.options.device, c.device);
    EXPECT_EQ(parse.options.gray, c.gray);
    EXPECT_EQ(parse.options.preview, c.preview);
    EXPECT_EQ(parse.options.test_pattern, c.test_pattern);
    EXPECT_EQ(parse.options.file, c.file);
  }
}

TEST(CaptureCli, UsageErrorsSayWhat) {
  // Each text is only a part of the expected message. Here -1 has to be taken as the value of
  // --device, not as an option of its own, for the message to quote it.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no FILE"},
      {{"a.png", "b.png"}, "one FILE only"},
      {{"--device"}, "needs a position"},
      {{"--device", "-1", "a.png"}, "not '-1'"},
      {{"--device=12345", "a.png"}, "not '12345'"},
      {{"--list", "a.png"}, "--list takes no FILE"},
      {{"--colour", "a.png"}, "unknown option --colour"},
  };
  for (const auto& [args, said] : cases) {
    const auto parse = ParseCaptureOptions(args);
    EXPECT_FALSE(parse.ok);
    EXPECT_NE(parse.error.find(said), std::string::npos) << parse.error;
  }
}

TEST(CaptureCli, OpenFailuresNameTheCause) {
  // The last argument acts as the number of drivers and decides the wording: 0 gives none found, 1
  // the singular, 2 the range 0 to 1.
  EXPECT_NE(OpenFailureMessage(0, 20, "", 0).find("no capture driver found"), std::string::npos);
  EXPECT_NE(OpenFailureMessage(3, 20, "", 1).find("no capture driver at position 3 (only position 0 exists"),
            std::string::npos);
  EXPECT_NE(OpenFailureMessage(3, 20, "", 2).find("positions 0 to 1 exist"), std::string::npos);
  // Position 1 lies within two drivers, so the third argument follows after a colon; when it is
  // empty the sentence ends without one.
  EXPECT_EQ(OpenFailureMessage(1, 424, "/dev/video1 is busy: another program is using it", 2),
            "capture driver 1 cannot be used: /dev/video1 is busy: another program is using it");
  EXPECT_EQ(OpenFailureMessage(1, 1, "", 2), "capture driver 1 cannot be used");
}

}  // namespace
