// Text layout's one-time start (fontconfig's configuration, Pango's font map, the first
// fontset and shaping plans) takes tens of milliseconds; the layer starts it on a thread of its
// own as soon as it starts, so that the first window's text does not wait for all of it.
#pragma once

namespace platform::gdi {

// Returns at once; later calls do nothing.
void WarmUpTextLayout();

}  // namespace platform::gdi
