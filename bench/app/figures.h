// How the desktop program's benchmarks print their figures: one row per measured step with its
// median, minimum, 90th percentile and maximum, and the machine's load beside them (wall-clock
// figures grow with whatever else the machine runs).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vellumark::bench {

// A negative value is a run in which the step did not happen.
inline void PrintRow(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty() || values.front() < 0) {
    std::printf("%-40s did not happen\n", what);
    return;
  }
  std::printf("%-40s median %6.1f ms   min %6.1f   p90 %6.1f   max %6.1f\n", what,
              values[values.size() / 2], values.front(), values[values.size() * 9 / 10],
              values.back());
}

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
inline std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  double one = 0, five = 0, fifteen = 0;
  if (file) {
    if (std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen) != 3) one = five = fifteen = 0;
    std::fclose(file);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

}  // namespace vellumark::bench
