// The command line of vellumark-capture and the messages it gives when no frame can be had.
// No window system.
#pragma once

#include <string>
#include <vector>

namespace vellumark {

struct CaptureOptions {
  enum class Action { kGrab, kList, kHelp, kVersion };
  Action action = Action::kGrab;
  int device = 0;             // driver position
  bool gray = false;
  bool preview = false;       // grab when the person asks, from a live preview
  bool test_pattern = false;  // the test-pattern driver instead of the machine's cameras
  std::string file;
};

struct CaptureParse {
  bool ok = false;
  CaptureOptions options;
  std::string error;  // what was wrong, for a usage message
};

// Reads the arguments after the program name, in any order: --list, --device N (or
// --device=N), --gray, --preview, --test-pattern, --help, --version and one FILE; "--" ends
// the options.
CaptureParse ParseCaptureOptions(const std::vector<std::string>& args);

extern const char* const kCaptureUsage;

// Why driver position `position` gave no frame source, in a sentence for a person: no driver
// at all, no driver at that position (with how many there are), or the driver's own words.
std::string OpenFailureMessage(int position, int error_code, const std::string& error_text,
                               int driver_count);

}  // namespace vellumark
