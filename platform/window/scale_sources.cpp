/*
 * Parses each source's text strictly and takes the first that yields a usable factor, so a
 * malformed or out-of-range setting falls through to the next one instead of failing. No state is
 * kept between calls.
 */
#include "platform/window/scale_sources.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The whole text must be a finite number: "2x" or "" are not read as 2 or 0.
std::optional<double> NumberOf(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (text.empty()) return std::nullopt;
  // strtod needs a terminated string, which a view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool InRange(double factor) { return factor >= kSmallestScale && factor <= kLargestScale; }

}  // namespace

double ChooseScaleFactor(const ScaleSources& sources) {
  if (sources.vellumark_scale) {
    if (auto factor = NumberOf(sources.vellumark_scale); factor && InRange(*factor)) return *factor;
  }
  if (sources.gdk_scale) {
    auto whole = NumberOf(sources.gdk_scale);
    // A value such as 1.5 rejects this source entirely, GDK_DPI_SCALE included.
    if (whole && *whole >= 1 && *whole == std::floor(*whole)) {
      double factor = *whole;
      if (sources.gdk_dpi_scale) {
        if (auto text_scale = NumberOf(sources.gdk_dpi_scale); text_scale && *text_scale > 0) {
          factor *= *text_scale;
        }
      }
      // Only the product is checked: 2 × 0.75 gives 1.5, and 8 × 0.25 passes as 2. An unusable
      // GDK_DPI_SCALE leaves the whole number as it is.
      if (InRange(factor)) return factor;
    }
  }
  if (sources.resource_dpi && *sources.resource_dpi > 0) {
    // 120 dpi gives 1.25; 100 dpi gives 1.04, which rounds to 1.
    const double factor = std::round(*sources.resource_dpi / 96.0 * 4.0) / 4.0;
    if (InRange(factor)) return factor;
  }
  return 1.0;
}

std::optional<double> ResourceDpi(std::string_view resources) {
  // One resource per line, "name:\tvalue"; the last of several wins, as in Xrm.
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name != "Xft.dpi" && name != "Xft*dpi") continue;
    // A later line with an unusable value does not displace an earlier good one.
    if (auto value = NumberOf(line.substr(colon + 1)); value && *value > 0) dpi = value;
  }
  return dpi;
}

}  // namespace platform
