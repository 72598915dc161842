// The image library's size limits, and which one a picture breaks, in words for people.
#pragma once

#include <cstdint>
#include <string>

namespace vellumark {

// A size limit a picture breaks: what about the picture breaks it, and the limit.
struct SizeLimitBreach {
  std::string picture;  // "30000 pixels wide", "12000 x 12000 pixels is 144 megapixels"
  std::string limit;    // "ImageMagick's limit here is 16000 pixels a side"

  bool broken() const { return !limit.empty(); }
  std::string Describe() const { return picture + "; " + limit; }
};

// Which of the library's limits a picture of width x height pixels breaks; none when it is
// within them all.
SizeLimitBreach BreachedSizeLimit(std::uint64_t width, std::uint64_t height);

}  // namespace vellumark
