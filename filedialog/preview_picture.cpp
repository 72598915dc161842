#include "filedialog/preview_picture.h"

#include <algorithm>

#include "convert/source_picture.h"
#include "filedialog/fit_and_centre.h"

namespace vellumark {
namespace {

bool IsReduced(const PreviewPicture& picture) {
  return picture.image.columns() != picture.columns || picture.image.rows() != picture.rows;
}

// The size the library's resize gives a picture of columns × rows for `geometry`: the resize
// works it out with this same call before it resamples.
Magick::Geometry SizeAfterResize(const Magick::Geometry& geometry, std::size_t columns,
                                 std::size_t rows) {
  ssize_t x = 0;
  ssize_t y = 0;
  std::size_t width = columns;
  std::size_t height = rows;
  MagickCore::ParseMetaGeometry(std::string(geometry).c_str(), &x, &y, &width, &height);
  Magick::Geometry exact(width, height);
  exact.aspect(true);  // exactly this size, whatever the decoded picture's own shape
  return exact;
}

}  // namespace

PreviewPicture WholePicture(const Magick::Image& image) {
  return PreviewPicture{image, image.columns(), image.rows()};
}

PreviewPicture ReadPreviewPicture(const SourceFile& source, const RECT& box) {
  Magick::Image image;
  const SourceRead read = ReadSourcePicture(image, source, [&box](PictureSize upright) {
    const RECT fitted = FitAndCentre(box, upright.width, upright.height);
    return PictureSize{static_cast<std::size_t>(std::max<LONG>(0, fitted.right - fitted.left)),
                       static_cast<std::size_t>(std::max<LONG>(0, fitted.bottom - fitted.top))};
  });
  PreviewPicture picture = WholePicture(image);
  if (read.picture.width != 0 && read.picture.height != 0) {
    picture.columns = read.picture.width;
    picture.rows = read.picture.height;
  }
  return picture;
}

Magick::Image ResizedCopy(const PreviewPicture& picture, const RECT& box) {
  const Magick::Geometry target(static_cast<std::size_t>(box.right - box.left),
                                static_cast<std::size_t>(box.bottom - box.top));
  Magick::Image copy = picture.image;
  if (IsReduced(picture)) {
    copy.resize(SizeAfterResize(target, picture.columns, picture.rows));
  } else {
    copy.resize(target);
  }
  return copy;
}

}  // namespace vellumark
