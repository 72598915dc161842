#include "convert/cli_options.h"

#include <array>
#include <string_view>

namespace vellumark {

namespace {

enum class LongOption { kGray, kColor, kPdf, kJobs, kHelp, kVersion };

struct LongOptionName {
  std::string_view name;
  LongOption option;
  bool takes_value;
};

constexpr std::array<LongOptionName, 6> kLongOptions{{
    {"gray", LongOption::kGray, false},
    {"color", LongOption::kColor, false},
    {"pdf", LongOption::kPdf, false},
    {"jobs", LongOption::kJobs, true},
    {"help", LongOption::kHelp, false},
    {"version", LongOption::kVersion, false},
}};

constexpr unsigned kMaxJobs = 1024;

// An exact name wins; otherwise a prefix must fit exactly one option.
const LongOptionName* FindLongOption(std::string_view name, std::string& error) {
  const LongOptionName* found = nullptr;
  int matches = 0;
  for (const LongOptionName& candidate : kLongOptions) {
    if (candidate.name == name) return &candidate;
    if (!name.empty() && candidate.name.substr(0, name.size()) == name) {
      found = &candidate;
      ++matches;
    }
  }
  if (matches == 1) return found;
  error = (matches == 0 ? "unrecognized option '--" : "option '--") + std::string(name) +
          (matches == 0 ? "'" : "' is ambiguous");
  return nullptr;
}

bool ParseJobs(std::string_view text, unsigned& jobs, std::string& error) {
  unsigned value = 0;
  bool digits = !text.empty();
  for (char c : text) {
    if (c < '0' || c > '9' || value > kMaxJobs) {
      digits = false;
      break;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (!digits || value == 0 || value > kMaxJobs) {
    error = "invalid number of jobs '" + std::string(text) + "' (give 1 to " +
            std::to_string(kMaxJobs) + ")";
    return false;
  }
  jobs = value;
  return true;
}

// Walks the arguments once, left to right, filling in a CliParse.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CliParse Run() {
    bool options_ended = false;
    for (index_ = 0; index_ < args_.size(); ++index_) {
      const std::string& arg = args_[index_];
      bool keep_going = true;
      if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
        result_.options.files.push_back(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg.compare(0, 2, "--") == 0) {
        keep_going = LongArgument(std::string_view(arg).substr(2));
      } else {
        keep_going = ShortArguments(std::string_view(arg).substr(1));
      }
      if (!keep_going) return result_;
    }
    if (result_.options.files.empty()) return Error("no input files");
    result_.ok = true;
    return result_;
  }

 private:
  bool LongArgument(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    std::string error;
    const LongOptionName* option = FindLongOption(name, error);
    if (option == nullptr) return Fail(error);
    const std::string full = "--" + std::string(option->name);
    if (!option->takes_value) {
      if (equals != std::string_view::npos) return Fail("option '" + full + "' takes no value");
      return Apply(option->option);
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = text.substr(equals + 1);
    } else if (!NextValue(value)) {
      return Fail("option '" + full + "' needs a number");
    }
    return ParseJobs(value, result_.options.jobs, error) ? true : Fail(error);
  }

  bool ShortArguments(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      switch (letters[i]) {
        case 'h':
          return Apply(LongOption::kHelp);
        case 'j': {
          std::string_view value = letters.substr(i + 1);
          if (value.empty() && !NextValue(value)) return Fail("option '-j' needs a number");
          std::string error;
          return ParseJobs(value, result_.options.jobs, error) ? true : Fail(error);
        }
        default:
          return Fail("invalid option '-" + std::string(1, letters[i]) + "'");
      }
    }
    return true;
  }

  // Applies a flag; returns false when parsing should stop here (help, version).
  bool Apply(LongOption option) {
    switch (option) {
      case LongOption::kGray:
        result_.options.mode = ColourMode::kGray;
        return true;
      case LongOption::kColor:
        result_.options.mode = ColourMode::kColour;
        return true;
      case LongOption::kPdf:
        result_.options.pdf = PdfOutput::kBesideEps;
        return true;
      case LongOption::kHelp:
        result_.options.action = CliOptions::Action::kHelp;
        result_.ok = true;
        return false;
      case LongOption::kVersion:
        result_.options.action = CliOptions::Action::kVersion;
        result_.ok = true;
        return false;
      case LongOption::kJobs:
        break;
    }
    return true;
  }

  bool NextValue(std::string_view& value) {
    if (index_ + 1 >= args_.size()) return false;
    value = args_[++index_];
    return true;
  }

  bool Fail(std::string error) {
    result_ = Error(std::move(error));
    return false;
  }

  CliParse Error(std::string error) {
    CliParse failed;
    failed.error = std::move(error);
    return failed;
  }

  const std::vector<std::string>& args_;
  std::size_t index_ = 0;
  CliParse result_;
};

}  // namespace

CliParse ParseCliOptions(const std::vector<std::string>& args) { return Parser(args).Run(); }

}  // namespace vellumark
