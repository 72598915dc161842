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
#include "convert/interruption.h"
#include "convert/magick_setup.h"
#include "convert/pending_outputs.h"
#include "convert/progress_line.h"
#include "convert/scratch_folder.h"

namespace {

int ExitUsage(const std::string& error) {
  std::fputs(vellumark::CliUsageErrorText(error).c_str(), stderr);
  return 2;
}

// The image library's temporary files go to a folder of this run's, removed at the end.
class Scratch {
 public:
  Scratch() : folder_(vellumark::UsePrivateScratchFolder()) {}
  ~Scratch() {
    if (!folder_.empty()) vellumark::RemoveScratchFolder(folder_);
  }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vellumark;
  // Before any thread starts, so that only the interrupt watch ever takes these signals.
  BlockInterruptSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CliParse parse = ParseCliOptions(args);
  if (!parse.ok) return ExitUsage(parse.error);
  const CliOptions& options = parse.options;

  const Scratch scratch;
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
  const bool show_progress = options.files.size() > 1 && isatty(STDERR_FILENO);
  ProgressLine progress(stderr, show_progress);
  bool all_written = true;

  const std::size_t file_count = options.files.size();
  StartInterruptWatch(scratch.folder(), [show_progress, file_count](std::size_t converted) {
    // One write, without stdio's locks, which a worker or the main thread may be holding.
    const std::string text =
        (show_progress ? "\r\033[K" : "") + CliInterruptedText(converted, file_count);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  });

  BatchCallbacks callbacks;
  callbacks.on_progress = [&](std::size_t done, std::size_t total) { progress.Show(done, total); };
  callbacks.on_report = [&](std::size_t index, const ConversionReport& report) {
    const std::string& source = options.files[index];
    progress.Clear();
    if (report.written()) {
      std::fputs(CliResultLine(report).c_str(), stdout);
      if (!report.pdf_path.empty()) std::fputs(CliPdfResultLine(report).c_str(), stdout);
      std::fflush(stdout);
    } else if (!OutputsStopped()) {
      // After an interruption, outputs fail only because of it, and the farewell says so.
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
