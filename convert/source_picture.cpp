#include "convert/source_picture.h"

#include "convert/library_message.h"

namespace vellumark {

std::string ReadSourcePicture(Magick::Image& image, const std::string& path) {
  // Only the first frame survives the read anyway; asking for it alone keeps a long multi-page
  // scan from filling the library's memory and disk limits with pages that would be dropped.
  image.subImage(0);
  image.subRange(1);
  try {
    image.read(path);
  } catch (const Magick::Warning& warning) {
    // The image object already holds whatever the reader produced.
    return CleanLibraryMessage(warning.what());
  }
  return "";
}

}  // namespace vellumark
