// The process's scale factor: how many of the screen's pixels one of the platform's 96-dpi
// pixels takes. Windows, messages and device contexts work in the screen's pixels, as in a
// program that declares itself DPI-aware; what the layer and the programs on it size in 96-dpi
// pixels (frames, margins, icon cells, the system fonts) they size through Scaled().
#pragma once

namespace platform {

// Chosen the first time any of these is asked for (scale_sources.h: VELLUMARK_SCALE, GDK_SCALE
// with GDK_DPI_SCALE, Xft.dpi) and fixed for the rest of the process, like the platform's
// system dpi.
double ScaleFactor();

// The logical dpi the factor gives: 96 × the factor, rounded (144 at 1.5, 192 at 2).
int ScaleDpi();

// `length` 96-dpi pixels in the screen's pixels, rounded to the nearest (half away from 0).
int Scaled(int length);

}  // namespace platform
