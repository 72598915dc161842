// vellumark-convert: converts the pictures named on the command line to EPS Level 2 files.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "convert/batch_runner.h"
#include "convert/cli_options.h"
#include "convert/cli_text.h"
#include "convert/convert_to_eps2.h"
#include "convert/magick_setup.h"
#include "convert/progress_line.h"

namespace {

int ExitUsage(const std::string& error) {
  std::fputs(vellumark::CliUsageErrorText(error).c_str(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vellumark;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CliParse parse = ParseCliOptions(args);
  if (!parse.ok) return ExitUsage(parse.error);
  const CliOptions& options = parse.options;

  EnsureMagickInitialised();
  if (options.action == CliOptions::Action::kHelp) {
    std::fputs(CliHelpText().c_str(), stdout);
    return 0;
  }
  if (options.action == CliOptions::Action::kVersion) {
    std::fputs(CliVersionText().c_str(), stdout);
    return 0;
  }

  const unsigned workers =
      options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  ProgressLine progress(stderr, options.files.size() > 1 && isatty(STDERR_FILENO));
  bool all_written = true;

  BatchCallbacks callbacks;
  callbacks.on_progress = [&](std::size_t done, std::size_t total) { progress.Show(done, total); };
  callbacks.on_report = [&](std::size_t index, const ConversionReport& report) {
    const std::string& source = options.files[index];
    progress.Clear();
    if (report.written()) {
      std::fputs(CliResultLine(report).c_str(), stdout);
      if (!report.pdf_path.empty()) std::fputs(CliPdfResultLine(report).c_str(), stdout);
      std::fflush(stdout);
    } else {
      all_written = false;
      std::fputs(CliFailureLine(source, report).c_str(), stderr);
    }
  };
  RunBatch(options.files, options.mode, workers,
           options.pdf == PdfOutput::kBesideEps ? ConvertToEps2AndPdf : ConvertToEps2Detailed,
           callbacks);
  progress.Clear();
  return all_written ? 0 : 1;
}
