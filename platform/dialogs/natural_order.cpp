#include "platform/dialogs/natural_order.h"

namespace platform::dialogs {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves past them. `zeros`
// records the first difference in leading zeros, a tie-breaker for equal values.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j,
                   int& zeros) {
  std::size_t ai = i, bj = j;
  while (ai < a.size() && a[ai] == '0') ++ai;
  while (bj < b.size() && b[bj] == '0') ++bj;
  const std::size_t a_zeros = ai - i, b_zeros = bj - j;
  std::size_t a_end = ai, b_end = bj;
  while (a_end < a.size() && IsDigit(a[a_end])) ++a_end;
  while (b_end < b.size() && IsDigit(b[b_end])) ++b_end;
  i = a_end;
  j = b_end;
  // More significant digits is the larger value; equal lengths compare digit by digit.
  if (a_end - ai != b_end - bj) return a_end - ai < b_end - bj ? -1 : 1;
  const int digits = a.substr(ai, a_end - ai).compare(b.substr(bj, b_end - bj));
  if (digits != 0) return digits < 0 ? -1 : 1;
  if (zeros == 0 && a_zeros != b_zeros) zeros = a_zeros < b_zeros ? -1 : 1;
  return 0;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  int zeros = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (const int numbers = CompareNumbers(a, i, b, j, zeros)) return numbers;
      continue;
    }
    const unsigned char x = Folded(a[i]), y = Folded(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  if (zeros != 0) return zeros;
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace platform::dialogs
