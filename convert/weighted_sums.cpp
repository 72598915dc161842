/*
 * Forms weighted sums in two directions: SumWeightedRows blends several 8-bit rows into one line
 * of doubles, and SumWeightedColumns blends the entries of such a line into 16-bit samples. Both
 * choose a variant at run time by what the processor offers. The row variants hand their leftover
 * samples down, from AVX-512 to AVX2 to plain code, so one line may come from all three. They must
 * therefore agree to the last bit, and a change to the arithmetic of one has to be made in the
 * others.
 */
#include "convert/weighted_sums.h"

#include "convert/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vellumark {

namespace {

constexpr int kSampleScale = 257;  // 255 becomes 65535

// The product is formed as an int of at most 65535, so its conversion to double is exact.
double Widened(std::uint8_t sample) { return static_cast<double>(sample * kSampleScale); }

// `begin` lets a vector variant leave its last samples to this loop; the entries of `line` before
// it stay untouched.
void SumWeightedRowsPlain(double* line, const std::uint8_t* const* rows, const double* weights,
                          std::size_t terms, std::size_t begin, std::size_t count) {
  for (std::size_t i = begin; i < count; ++i) {
    double sum = 0.0;
    // Weights 0.25 and 0.75 over samples 0 and 255 give 0.75 x 65535 = 49151.25, which is stored
    // unrounded; rounding waits for the column sums.
    for (std::size_t k = 0; k < terms; ++k) sum += weights[k] * Widened(rows[k][i]);
    line[i] = sum;
  }
}

void SumGrayColumns(std::uint16_t* out, const double* line, const ScalePlan& plan) {
  std::size_t k = 0;
  for (std::size_t t = 0; t < plan.lines(); ++t) {
    double sum = 0.0;
    // `k` is not reset between columns: ends[t] is one past column t's last term. Ends of 2 and 5
    // give column 0 the terms 0 and 1, and column 1 the terms 2 to 4. A column without terms comes
    // out as 0.
    for (; k < plan.ends[t]; ++k) sum += plan.terms[k].weight * line[plan.terms[k].line];
    out[t] = RoundToSample(sum);
  }
}

void SumRgbColumnsPlain(std::uint16_t* out, const double* line, const ScalePlan& plan) {
  std::size_t k = 0;
  for (std::size_t t = 0; t < plan.lines(); ++t) {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    for (; k < plan.ends[t]; ++k) {
      const double weight = plan.terms[k].weight;
      // A term's `line` counts pixels here, so pixel 2 starts at double 6. The index becomes a
      // size_t before it is multiplied, so the product is not formed in a narrower type.
      const double* pixel = line + std::size_t{plan.terms[k].line} * 3;
      red += weight * pixel[0];
      green += weight * pixel[1];
      blue += weight * pixel[2];
    }
    out[3 * t] = RoundToSample(red);
    out[3 * t + 1] = RoundToSample(green);
    out[3 * t + 2] = RoundToSample(blue);
  }
}

#if defined(__x86_64__)
// Eight samples widened to 16 bits, as two vectors of four doubles.
__attribute__((target("avx2"))) inline void WidenEight(const std::uint8_t* row, __m256d& low,
                                                      __m256d& high) {
  // Reads exactly eight bytes, so the load stays within the row as long as eight samples are left.
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
  const __m256i samples =
      _mm256_mullo_epi32(_mm256_cvtepu8_epi32(bytes), _mm256_set1_epi32(kSampleScale));
  // `low` takes samples 0 to 3 and `high` samples 4 to 7; the stores in the caller rely on this
  // order.
  low = _mm256_cvtepi32_pd(_mm256_castsi256_si128(samples));
  high = _mm256_cvtepi32_pd(_mm256_extracti128_si256(samples, 1));
}

// Sixteen sums at a time, kept in registers through all the rows, from `begin` on.
__attribute__((target("avx2"))) void SumWeightedRowsAvx2(double* line,
                                                         const std::uint8_t* const* rows,
                                                         const double* weights, std::size_t terms,
                                                         std::size_t begin, std::size_t count) {
  std::size_t i = begin;
  // Written as i + 16 <= count because count - 16 would wrap round for a count below 16.
  for (; i + 16 <= count; i += 16) {
    __m256d sum0 = _mm256_setzero_pd();
    __m256d sum1 = _mm256_setzero_pd();
    __m256d sum2 = _mm256_setzero_pd();
    __m256d sum3 = _mm256_setzero_pd();
    for (std::size_t k = 0; k < terms; ++k) {
      const __m256d weight = _mm256_broadcast_sd(weights + k);
      __m256d a, b, c, d;
      WidenEight(rows[k] + i, a, b);
      WidenEight(rows[k] + i + 8, c, d);
      // Multiply and add stay two instructions: a fused one would round once instead of twice and
      // could differ from the plain loop in the last bit.
      sum0 = _mm256_add_pd(sum0, _mm256_mul_pd(weight, a));
      sum1 = _mm256_add_pd(sum1, _mm256_mul_pd(weight, b));
      sum2 = _mm256_add_pd(sum2, _mm256_mul_pd(weight, c));
      sum3 = _mm256_add_pd(sum3, _mm256_mul_pd(weight, d));
    }
    _mm256_storeu_pd(line + i, sum0);
    _mm256_storeu_pd(line + i + 4, sum1);
    _mm256_storeu_pd(line + i + 8, sum2);
    _mm256_storeu_pd(line + i + 12, sum3);
  }
  // Up to 15 samples remain here, and the plain loop takes them from `i` on.
  SumWeightedRowsPlain(line, rows, weights, terms, i, count);
}

// GCC 12's AVX-512 headers set off -Wmaybe-uninitialized inside their own inline functions
// (its bug 105593); nothing here is uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sixteen samples widened to 16 bits, as two vectors of eight doubles.
__attribute__((target("avx512f"))) inline void WidenSixteen(const std::uint8_t* row, __m512d& low,
                                                           __m512d& high) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
  const __m512i samples =
      _mm512_mullo_epi32(_mm512_cvtepu8_epi32(bytes), _mm512_set1_epi32(kSampleScale));
  low = _mm512_cvtepi32_pd(_mm512_castsi512_si256(samples));
  // This extraction moves the upper half as raw bits and needs only AVX-512F, the one extension
  // the function is compiled for; the variant for 32-bit lanes would need AVX-512DQ.
  high = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(samples, 1));
}

// Thirty-two sums at a time, kept in registers through all the rows.
__attribute__((target("avx512f"))) void SumWeightedRowsAvx512(double* line,
                                                             const std::uint8_t* const* rows,
                                                             const double* weights,
                                                             std::size_t terms, std::size_t count) {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    __m512d sum0 = _mm512_setzero_pd();
    __m512d sum1 = _mm512_setzero_pd();
    __m512d sum2 = _mm512_setzero_pd();
    __m512d sum3 = _mm512_setzero_pd();
    for (std::size_t k = 0; k < terms; ++k) {
      const __m512d weight = _mm512_set1_pd(weights[k]);
      __m512d a, b, c, d;
      WidenSixteen(rows[k] + i, a, b);
      WidenSixteen(rows[k] + i + 16, c, d);
      sum0 = _mm512_add_pd(sum0, _mm512_mul_pd(weight, a));
      sum1 = _mm512_add_pd(sum1, _mm512_mul_pd(weight, b));
      sum2 = _mm512_add_pd(sum2, _mm512_mul_pd(weight, c));
      sum3 = _mm512_add_pd(sum3, _mm512_mul_pd(weight, d));
    }
    _mm512_storeu_pd(line + i, sum0);
    _mm512_storeu_pd(line + i + 8, sum1);
    _mm512_storeu_pd(line + i + 16, sum2);
    _mm512_storeu_pd(line + i + 24, sum3);
  }
  // Of 56 samples, the loop above does 0 to 31, the AVX2 loop 32 to 47 and the plain one 48 to 55.
  SumWeightedRowsAvx2(line, rows, weights, terms, i, count);  // the last few
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The three channels of a pixel in one vector; the fourth lane adds up a neighbour's sample and
// is dropped.
__attribute__((target("avx2"))) void SumRgbColumnsAvx2(std::uint16_t* out, const double* line,
                                                       const ScalePlan& plan) {
  std::size_t k = 0;
  for (std::size_t t = 0; t < plan.lines(); ++t) {
    __m256d sum = _mm256_setzero_pd();
    for (; k < plan.ends[t]; ++k) {
      // In a line of 10 pixels the last one starts at double 27 and this load reads 27 to 30, so
      // the line must hold 31 doubles.
      const __m256d pixel = _mm256_loadu_pd(line + std::size_t{plan.terms[k].line} * 3);
      sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(plan.terms[k].weight), pixel));
    }
    alignas(32) double lanes[4];
    // The aligned store faults on an address that is not a multiple of 32, hence the alignas on
    // `lanes`.
    _mm256_store_pd(lanes, sum);
    out[3 * t] = RoundToSample(lanes[0]);
    out[3 * t + 1] = RoundToSample(lanes[1]);
    out[3 * t + 2] = RoundToSample(lanes[2]);
  }
}
#endif

}  // namespace

void SumWeightedRows(double* line, const std::uint8_t* const* rows, const double* weights,
                     std::size_t terms, std::size_t count) {
#if defined(__x86_64__)
  // Asked before AVX2, since a processor with AVX-512 has AVX2 as well and would otherwise stop at
  // the narrower variant.
  if (UseAvx512()) return SumWeightedRowsAvx512(line, rows, weights, terms, count);
  if (UseAvx2()) return SumWeightedRowsAvx2(line, rows, weights, terms, 0, count);
#endif
  SumWeightedRowsPlain(line, rows, weights, terms, 0, count);
}

void SumWeightedColumns(std::uint16_t* out, const double* line, const ScalePlan& plan,
                        int channels) {
  // Any channel count other than 1 is handled as 3.
  if (channels == 1) return SumGrayColumns(out, line, plan);
#if defined(__x86_64__)
  if (UseAvx2()) return SumRgbColumnsAvx2(out, line, plan);
#endif
  SumRgbColumnsPlain(out, line, plan);
}

}  // namespace vellumark
