#include "filedialog/preview_picture.h"

#include <cstdio>

#include "filedialog/fit_and_centre.h"

namespace vellumark {
namespace {

bool IsReduced(const PreviewPicture& picture) {
  return picture.image.columns() != picture.columns || picture.image.rows() != picture.rows;
}

// Whether the file begins with the JPEG signature. Looking at the header of every other file
// would cost up to a millisecond for nothing.
bool StartsLikeJpeg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char start[3] = {};
  const bool jpeg = std::fread(start, 1, 3, file) == 3 && start[0] == 0xFF && start[1] == 0xD8 &&
                    start[2] == 0xFF;
  std::fclose(file);
  return jpeg;
}

// The "jpeg:size" value for reading `path` into `box`, or empty for a full decode. libjpeg
// scales by eighths and never below the size asked for; asked for less than half the picture it
// reduces, and asked for more than the picture it would enlarge in its own way, which must stay
// the library's resize. Only the header is read here.
std::string DecodeSizeHint(const std::string& path, const RECT& box) {
  if (!StartsLikeJpeg(path)) return {};
  Magick::Image header;
  header.quiet(true);
  try {
    header.ping(path);
  } catch (const Magick::Exception&) {
    return {};  // The full read decides what this file is.
  }
  if (header.magick() != "JPEG") return {};
  const RECT fitted = FitAndCentre(box, header.columns(), header.rows());
  const LONG width = fitted.right - fitted.left;
  const LONG height = fitted.bottom - fitted.top;
  if (width < 1 || height < 1) return {};
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height);
  if (header.columns() < 2 * w || header.rows() < 2 * h) return {};
  return std::to_string(w) + "x" + std::to_string(h);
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

PreviewPicture ReadPreviewPicture(const std::string& path, const RECT& box) {
  const std::string hint = DecodeSizeHint(path, box);
  Magick::Image image;
  if (!hint.empty()) image.defineValue("jpeg", "size", hint);
  image.quiet(true);
  image.read(path);
  image.quiet(false);

  PreviewPicture picture = WholePicture(image);
  // The JPEG reader records the picture's own size before it scales the decode.
  if (!hint.empty() && image.baseColumns() != 0 && image.baseRows() != 0) {
    picture.columns = image.baseColumns();
    picture.rows = image.baseRows();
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
