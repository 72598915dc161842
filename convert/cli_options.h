// The command line of vellumark-convert, read GNU-style.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_report.h"

namespace vellumark {

// What the command line asks for.
struct CliOptions {
  enum class Action { kConvert, kHelp, kVersion };
  Action action = Action::kConvert;
  ColourMode mode = ColourMode::kGray;
  PdfOutput pdf = PdfOutput::kNone;
  unsigned jobs = 0;  // 0: one worker per core
  std::vector<std::string> files;
};

struct CliParse {
  bool ok = false;
  CliOptions options;
  std::string error;  // what was wrong, for a usage message
};

// Reads the arguments after the program name. Options and files may come in any order; "--"
// ends the options. Long options may be shortened to any unambiguous prefix ("--col"); -j takes
// its number attached or as the next argument, --jobs with "=" or as the next argument. The last
// of --gray and --color wins. --help and --version act at once.
CliParse ParseCliOptions(const std::vector<std::string>& args);

}  // namespace vellumark
