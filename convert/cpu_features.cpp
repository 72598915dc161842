#include "convert/cpu_features.h"

#include <algorithm>
#include <atomic>

namespace vellumark {

namespace {

SimdLevel ProcessorLevel() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f")) return SimdLevel::kAvx512;
  if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
#endif
  return SimdLevel::kNone;
}

std::atomic<SimdLevel> limit{SimdLevel::kAvx512};

}  // namespace

SimdLevel Simd() {
  static const SimdLevel processor = ProcessorLevel();
  return std::min(processor, limit.load(std::memory_order_relaxed));
}

void LimitSimd(SimdLevel level) { limit.store(level, std::memory_order_relaxed); }

}  // namespace vellumark
