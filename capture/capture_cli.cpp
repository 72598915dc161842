/*
 * Turns the argument list into a CaptureOptions or an error text, and words the message for a
 * driver that would not open. Parsing runs in two stages: a loop records the flags in whatever
 * order they come, then the combinations are checked once all are known. Nothing here prints or
 * touches a device; the caller does both.
 */
#include "capture/capture_cli.h"

#include <cerrno>
#include <cstdlib>

namespace vellumark {

const char* const kCaptureUsage =
    "usage: vellumark-capture --list [--test-pattern]\n"
    "       vellumark-capture [--device N] [--gray] [--preview] [--test-pattern] FILE.png\n"
    "Grabs one frame from a capture device (a webcam) and saves it as a PNG picture,\n"
    "ready for vellumark-convert.\n"
    "  --list          print the capture drivers: position, name and version\n"
    "  --device N      the driver at position N (default 0)\n"
    "  --gray          save the frame in gray\n"
    "  --preview       show the live picture first; click it or press Space to grab,\n"
    "                  Escape or closing the window grabs nothing\n"
    "  --test-pattern  moving colour bars instead of a camera\n";

namespace {

// Digits only, so signs and spaces fail. At most four of them keep atoi far from overflow; "0012"
// gives 12. On failure the target keeps its value.
bool ParsePosition(const std::string& text, int* out) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *out = std::atoi(text.c_str());
  return true;
}

}  // namespace

CaptureParse ParseCaptureOptions(const std::vector<std::string>& args) {
  CaptureParse parse;
  CaptureOptions& o = parse.options;
  bool options_ended = false;
  bool list = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty argument count as FILE, and so does everything after "--", which
    // lets a file name begin with a dash.
    if (options_ended || a.empty() || a[0] != '-' || a == "-") {
      if (!o.file.empty()) {
        parse.error = "one FILE only";
        return parse;
      }
      o.file = a;
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--help" || a == "-h") {
      // Help and version return at once, so later arguments are not read and no FILE is required;
      // an error in an earlier argument still wins.
      o.action = CaptureOptions::Action::kHelp;
      parse.ok = true;
      return parse;
    } else if (a == "--version") {
      o.action = CaptureOptions::Action::kVersion;
      parse.ok = true;
      return parse;
    } else if (a == "--list") {
      list = true;
    } else if (a == "--gray" || a == "--grey") {
      o.gray = true;
    } else if (a == "--preview") {
      o.preview = true;
    } else if (a == "--test-pattern") {
      // Unlike --gray and --preview, this may be combined with --list.
      o.test_pattern = true;
    } else if (a == "--device" || a.rfind("--device=", 0) == 0) {
      std::string value;
      if (a == "--device") {
        if (i + 1 == args.size()) {
          parse.error = "--device needs a position";
          return parse;
        }
        // Takes the next argument whatever it looks like: "--device --gray" fails with "--gray" as
        // the bad position instead of turning gray on.
        value = args[++i];
      } else {
        // 9 is the length of "--device="; with nothing after it the value is empty and
        // ParsePosition refuses it.
        value = a.substr(9);
      }
      if (!ParsePosition(value, &o.device)) {
        parse.error = "--device takes a position from 0 to 9, not '" + value + "'";
        return parse;
      }
    } else {
      parse.error = "unknown option " + a;
      return parse;
    }
  }
  // Checked only after the loop because --list may come before or after the options it excludes.
  if (list) {
    if (!o.file.empty() || o.gray || o.preview) {
      parse.error = "--list takes no FILE, --gray or --preview";
      return parse;
    }
    o.action = CaptureOptions::Action::kList;
  } else if (o.file.empty()) {
    parse.error = "no FILE to save the frame in";
    return parse;
  }
  parse.ok = true;
  return parse;
}

std::string OpenFailureMessage(int position, int error_code, const std::string& error_text,
                               int driver_count) {
  // Code 20 is handled as "no driver at this position". The zero count must be tested first, or
  // the next branch would name positions 0 to -1. With three drivers that branch says "positions 0
  // to 2 exist".
  if (error_code == 20 && driver_count == 0) {
    return "no capture driver found (is a camera plugged in? --test-pattern shows colour bars "
           "instead)";
  }
  if (error_code == 20) {
    return "there is no capture driver at position " + std::to_string(position) + " (" +
           (driver_count == 1 ? std::string("only position 0 exists")
                              : "positions 0 to " + std::to_string(driver_count - 1) + " exist") +
           "; --list shows them)";
  }
  // Reached with other codes only, so a caller that has the driver's own reason must pass a code
  // other than 20 for it to be shown.
  if (!error_text.empty()) {
    return "capture driver " + std::to_string(position) + " cannot be used: " + error_text;
  }
  return "capture driver " + std::to_string(position) + " cannot be used";
}

}  // namespace vellumark
