#include "convert/source_picture.h"

#include "convert/library_message.h"

namespace vellumark {

SourceRead ReadSourcePicture(Magick::Image& image, const std::string& path) {
  // Only the first frame survives the read anyway; asking for it alone keeps a long multi-page
  // scan from filling the library's memory and disk limits with pages that would be dropped.
  image.subImage(0);
  image.subRange(1);
  SourceRead read;
  try {
    image.read(path);
  } catch (const Magick::WarningCorruptImage& warning) {
    // The image object already holds whatever the reader could decode.
    read.warning = CleanLibraryMessage(warning.what());
    read.damaged = true;
  } catch (const Magick::Warning& warning) {
    read.warning = CleanLibraryMessage(warning.what());
  }
  return read;
}

}  // namespace vellumark
