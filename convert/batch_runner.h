// Converts a batch of files on worker threads and hands the reports back in input order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "convert/conversion_report.h"

namespace vellumark {

// One conversion; ConvertToEps2Detailed in the program, a stand-in in tests. Must not throw.
using Converter = std::function<ConversionReport(const std::string& path, ColourMode mode)>;

// Called on the thread that runs the batch, never on a worker.
struct BatchCallbacks {
  // Each file's report, in the order of `files`, as soon as it and all before it are done.
  std::function<void(std::size_t index, const ConversionReport& report)> on_report;
  // After every finished conversion, in whatever order the workers finish.
  std::function<void(std::size_t done, std::size_t total)> on_progress;
};

// Runs `convert` on every file with `workers` threads (at least 1, at most one per file) and
// returns when all are done.
void RunBatch(const std::vector<std::string>& files, ColourMode mode, unsigned workers,
              const Converter& convert, const BatchCallbacks& callbacks);

}  // namespace vellumark
