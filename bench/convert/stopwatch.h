// Repeats a piece of work and keeps the typical time.
#pragma once

#include <functional>

namespace vellumark::bench {

struct Timing {
  double median_ms = 0;
  double min_ms = 0;
};

// Runs `work` once to warm up, then `runs` times, and returns the median and the fastest run.
Timing Measure(int runs, const std::function<void()>& work);

}  // namespace vellumark::bench
