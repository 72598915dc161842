// Text layout's one-time start (fontconfig's configuration, Pango's font map, the first
// fontset and shaping plans) takes tens of milliseconds; the layer starts it on a thread of its
// own as soon as it starts, so that the first window's text does not wait for all of it. At the
// end of the process the text engine is closed before the libraries under it free what they
// hold.
#pragma once

namespace platform::gdi {

// Returns at once; later calls do nothing.
void WarmUpTextLayout();

// Returns once the warm-up has ended (at once when it never started). For a caller about to
// change what it reads, such as HOME or XDG_CACHE_HOME, which fontconfig looks up.
void WaitForTextWarmUp();

// For the end of the process: waits for the text being laid out on other threads and keeps
// every later layout on them waiting for good, so that the exit handlers of HarfBuzz, Pango and
// fontconfig, which run next, free nothing another thread is reading. The calling thread can
// still lay out text. Call it after WaitForTextWarmUp.
void CloseTextEngine();

}  // namespace platform::gdi
