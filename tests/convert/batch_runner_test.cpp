// The batch runner: every file converted once, reports in input order, progress counted up,
// all callbacks on the calling thread.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "convert/batch_runner.h"

namespace vellumark {
namespace {

TEST(BatchRunner, ReportsInInputOrderWhateverOrderTheWorkersFinish) {
  std::vector<std::string> files;
  for (int i = 0; i < 24; ++i) files.push_back("file" + std::to_string(i));

  std::mutex mutex;
  std::multiset<std::string> converted;
  std::set<std::thread::id> worker_threads;
  // Early files take longest, so later ones finish first.
  const Converter convert = [&](const std::string& path, ColourMode mode) {
    const int index = std::stoi(path.substr(4));
    std::this_thread::sleep_for(std::chrono::milliseconds((24 - index) % 7));
    {
      std::lock_guard lock(mutex);
      converted.insert(path);
      worker_threads.insert(std::this_thread::get_id());
    }
    ConversionReport report;
    report.output_path = path + ".EPS2";
    report.width = mode == ColourMode::kColour ? 1 : 2;
    return report;
  };

  std::vector<std::size_t> indices;
  std::vector<std::size_t> progress;
  BatchCallbacks callbacks;
  const auto caller = std::this_thread::get_id();
  callbacks.on_report = [&](std::size_t index, const ConversionReport& report) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(report.output_path, files[index] + ".EPS2");
    EXPECT_EQ(report.width, 1u);
    indices.push_back(index);
  };
  callbacks.on_progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(total, files.size());
    progress.push_back(done);
  };

  RunBatch(files, ColourMode::kColour, 4, convert, callbacks);

  std::vector<std::size_t> expected(files.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
  EXPECT_EQ(indices, expected);
  std::vector<std::size_t> counted(files.size());
  for (std::size_t i = 0; i < counted.size(); ++i) counted[i] = i + 1;
  EXPECT_EQ(progress, counted);
  EXPECT_EQ(converted, std::multiset<std::string>(files.begin(), files.end()));
  EXPECT_GT(worker_threads.size(), 1u);
  EXPECT_EQ(worker_threads.count(caller), 0u);
}

TEST(BatchRunner, MoreWorkersThanFilesAndAnEmptyBatch) {
  int reports = 0;
  BatchCallbacks callbacks;
  callbacks.on_report = [&](std::size_t, const ConversionReport&) { ++reports; };
  const Converter convert = [](const std::string&, ColourMode) { return ConversionReport{}; };

  RunBatch({"only.png"}, ColourMode::kGray, 16, convert, callbacks);
  EXPECT_EQ(reports, 1);
  RunBatch({}, ColourMode::kGray, 16, convert, callbacks);
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace vellumark
