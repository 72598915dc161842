// Where the process's scale factor comes from, as the desktop's toolkits choose theirs. Pure: the
// caller reads the environment and the X resource database.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct ScaleSources {
  const char* vellumark_scale = nullptr;  // VELLUMARK_SCALE
  const char* gdk_scale = nullptr;        // GDK_SCALE
  const char* gdk_dpi_scale = nullptr;    // GDK_DPI_SCALE
  std::optional<double> resource_dpi;     // Xft.dpi of the X resource database
};

// Factors outside this range are taken for mistakes and that source is passed over.
inline constexpr double kSmallestScale = 0.5;
inline constexpr double kLargestScale = 4.0;

// VELLUMARK_SCALE when it is a number in range; else GDK_SCALE (a whole number, as GTK reads
// it) times GDK_DPI_SCALE when that is set; else Xft.dpi ÷ 96 rounded to a quarter; else 1.
double ChooseScaleFactor(const ScaleSources& sources);

// The value of Xft.dpi in the text of an X resource database (RESOURCE_MANAGER), if it holds a
// positive number.
std::optional<double> ResourceDpi(std::string_view resources);

}  // namespace platform
