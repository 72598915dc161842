#include "convert/batch_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vellumark {

namespace {

// What the workers share with the thread that reports.
struct BatchState {
  std::mutex mutex;
  std::condition_variable finished_one;
  std::vector<std::optional<ConversionReport>> reports;  // guarded by mutex
  std::size_t done = 0;                                   // guarded by mutex
  std::atomic<std::size_t> next{0};
};

void Work(const std::vector<std::string>& files, ColourMode mode, const Converter& convert,
          BatchState& state) {
  for (std::size_t i = state.next++; i < files.size(); i = state.next++) {
    ConversionReport report = convert(files[i], mode);
    {
      std::lock_guard lock(state.mutex);
      state.reports[i] = std::move(report);
      ++state.done;
    }
    state.finished_one.notify_one();
  }
}

}  // namespace

void RunBatch(const std::vector<std::string>& files, ColourMode mode, unsigned workers,
              const Converter& convert, const BatchCallbacks& callbacks) {
  const std::size_t total = files.size();
  if (total == 0) return;
  BatchState state;
  state.reports.resize(total);

  const std::size_t count = std::clamp<std::size_t>(workers, 1, total);
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    threads.emplace_back(Work, std::cref(files), mode, std::cref(convert), std::ref(state));
  }

  std::size_t reported = 0;  // reports handed on, in order
  std::size_t seen_done = 0;
  while (reported < total) {
    std::vector<ConversionReport> ready;
    std::size_t done = 0;
    {
      std::unique_lock lock(state.mutex);
      state.finished_one.wait(lock, [&] { return state.done > seen_done; });
      done = state.done;
      for (std::size_t i = reported; i < total && state.reports[i]; ++i) {
        ready.push_back(std::move(*state.reports[i]));
        state.reports[i].reset();
      }
    }
    // Progress and reports go out without the lock, so the workers never wait on the output.
    for (; seen_done < done; ++seen_done) {
      if (callbacks.on_progress) callbacks.on_progress(seen_done + 1, total);
    }
    for (const ConversionReport& report : ready) {
      if (callbacks.on_report) callbacks.on_report(reported, report);
      ++reported;
    }
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace vellumark
