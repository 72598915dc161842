// The image library is set up once per process, by whichever module needs it first.
#pragma once

namespace vellumark {

// Initialises Magick++ on the first call; later calls return at once. Thread-safe.
void EnsureMagickInitialised();

}  // namespace vellumark
