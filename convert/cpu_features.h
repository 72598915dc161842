// What the processor offers beyond the baseline the program is built for, asked once.
#pragma once

namespace vellumark {

// Whether the AVX2 instructions (four doubles at a time) may run here.
inline bool CpuHasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

}  // namespace vellumark
