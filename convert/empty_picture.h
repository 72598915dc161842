// Says why the library loaded no pixels from a file: over its limits, or nothing to load.
#pragma once

#include <string>

#include "convert/conversion_report.h"

namespace vellumark {

struct EmptyPictureReason {
  ConversionOutcome outcome = ConversionOutcome::kNoPicture;  // kTooLarge or kNoPicture
  std::string detail;
};

// Called when a read produced an empty image. Some readers (PNG among them) give up silently on
// a picture over the resource limits, so the declared size is looked up without decoding and
// compared with the limits. `warning` is the library's text from the read, used when the size
// is within the limits or cannot be found.
EmptyPictureReason ExplainEmptyPicture(const std::string& path, const std::string& warning);

}  // namespace vellumark
