// The command-line parser with arbitrary arguments (the input split at NUL bytes): it must
// never go wrong, and what it accepts must be sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/cli_options.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const vellumark::CliParse parse = vellumark::ParseCliOptions(args);
  if (!parse.ok) {
    FUZZ_CHECK(!parse.error.empty());
    return 0;
  }
  const vellumark::CliOptions& options = parse.options;
  FUZZ_CHECK(options.jobs <= 1024);
  if (options.action == vellumark::CliOptions::Action::kConvert) {
    FUZZ_CHECK(!options.files.empty());
    // Every file named was one whole argument.
    for (const std::string& file : options.files) {
      bool found = false;
      for (const std::string& arg : args) found = found || arg == file;
      FUZZ_CHECK(found);
    }
  }
  return 0;
}
