// Text layout's one-time start (fontconfig's configuration, Pango's font map, the first
// fontset and shaping plans) takes tens of milliseconds; the layer starts it on a thread of its
// own as soon as it starts, so that the first window's text does not wait for all of it.
#pragma once

namespace platform::gdi {

// Returns at once; later calls do nothing.
void WarmUpTextLayout();

// Returns once the warm-up has ended (at once when it never started). For a caller about to
// change what it reads, such as HOME or XDG_CACHE_HOME, which fontconfig looks up.
void WaitForTextWarmUp();

}  // namespace platform::gdi
