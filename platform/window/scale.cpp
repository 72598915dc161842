/*
 * Gathers the scale settings once, lets ChooseScaleFactor pick among them, and derives the dpi and
 * every scaled length from that one stored factor.
 */
#include "platform/window/scale.h"

#include <cmath>
#include <cstdlib>

#include "platform/backend/display_backend.h"
#include "platform/window/scale_sources.h"
#include "platform/window/user.h"

namespace platform {

double ScaleFactor() {
  static const double factor = [] {
    ScaleSources sources;
    sources.vellumark_scale = std::getenv("VELLUMARK_SCALE");
    sources.gdk_scale = std::getenv("GDK_SCALE");
    sources.gdk_dpi_scale = std::getenv("GDK_DPI_SCALE");
    sources.resource_dpi = Backend().ResourceDpi();
    return ChooseScaleFactor(sources);
  }();
  return factor;
}

int ScaleDpi() {
  static const int dpi = static_cast<int>(std::lround(96.0 * ScaleFactor()));
  return dpi;
}

// At 144 dpi a length of 5 gives 7.5, hence 8, and -5 gives -8.
int Scaled(int length) { return ScaleDpi() == 96 ? length : MulDiv(length, ScaleDpi(), 96); }

}  // namespace platform
