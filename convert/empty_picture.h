// Says why the library loaded no pixels from a file: over its limits, or damaged.
#pragma once

#include <string>

#include "convert/conversion_report.h"
#include "convert/source_file.h"

namespace vellumark {

struct EmptyPictureReason {
  ConversionOutcome outcome = ConversionOutcome::kDamaged;  // kTooLarge or kDamaged
  std::string detail;
};

// Called when a read of a picture produced an empty image. Some readers (PNG among them) give
// up silently, on a picture over the resource limits and on a damaged one alike, so the
// declared size is looked up without decoding and compared with the limits, and a PNG's chunks
// are checked for the damage. `warning` is the library's text from the read, the reason given
// when it says more than that nothing was loaded.
EmptyPictureReason ExplainEmptyPicture(const SourceFile& source, const std::string& warning);

// The damage a PNG source (or a file meant to be one) shows in its chunks, "" when it shows
// none or is no PNG: the reason to give when the library refuses or empties it.
std::string PngDamage(const SourceFile& source);

}  // namespace vellumark
