// Saving a grabbed frame as a PNG picture, so that a failure never leaves a partial file or
// spoils one already there.
#pragma once

#include <string>

#include "platform/types.h"

namespace vellumark {

// `pixels` holds width × height samples of gray (`gray`) or of red, green and blue, top row
// first. "" on success, else the reason.
std::string SaveFrameAsPng(const std::string& path, const BYTE* pixels, int width, int height,
                           bool gray);

}  // namespace vellumark
