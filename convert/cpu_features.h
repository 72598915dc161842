// Which vector instructions the sums may use: the best the processor offers beyond the baseline
// the program is built for, unless limited (the tests run every path on one machine).
#pragma once

namespace vellumark {

enum class SimdLevel { kNone, kAvx2, kAvx512 };

// The level to use: what the processor has (asked once), at most the limit.
SimdLevel Simd();

// Uses at most `level` from now on (kAvx512 lifts the limit). Thread-safe.
void LimitSimd(SimdLevel level);

inline bool UseAvx2() { return Simd() >= SimdLevel::kAvx2; }      // four doubles at a time
inline bool UseAvx512() { return Simd() >= SimdLevel::kAvx512; }  // eight doubles at a time

}  // namespace vellumark
