#include "platform/thumbnails/picture_thumbnail.h"

#include <Magick++.h>

#include <algorithm>

#include "convert/magick_setup.h"
#include "convert/source_file.h"
#include "convert/source_picture.h"
#include "platform/thumbnails/thumbnail_pixels.h"

namespace platform::thumbnails {
namespace {

// A large picture is first averaged down (the library's box scale, cheap and free of aliasing)
// to this many times the thumbnail's size; the filtered resize then has few pixels to weigh.
constexpr int kAverageFactor = 2;

MagickCore::MagickBooleanType ContinueUnlessCancelled(const char*, MagickCore::MagickOffsetType,
                                                      MagickCore::MagickSizeType, void* flag) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(flag);
  return cancelled->load(std::memory_order_relaxed) ? MagickCore::MagickFalse
                                                    : MagickCore::MagickTrue;
}

Magick::Geometry Exactly(PixelSize size) {
  Magick::Geometry geometry(static_cast<std::size_t>(size.width),
                            static_cast<std::size_t>(size.height));
  geometry.aspect(true);  // this size, whatever the shape of a reduced decode
  return geometry;
}

// Scales the upright image to `target`, the fitted size of the whole picture.
void ScaleTo(Magick::Image& image, PixelSize target) {
  const PixelSize averaged{kAverageFactor * target.width, kAverageFactor * target.height};
  if (static_cast<int>(image.columns()) > averaged.width &&
      static_cast<int>(image.rows()) > averaged.height) {
    image.scale(Exactly(averaged));
  }
  if (PixelSize{static_cast<int>(image.columns()), static_cast<int>(image.rows())} != target) {
    image.resize(Exactly(target));
  }
}

PictureThumbnail Read(const std::string& path, int edge, const std::atomic<bool>& cancelled) {
  vellumark::EnsureMagickInitialised();
  const vellumark::SourceFile source = vellumark::SourceFile::Open(path);
  if (source.problem() != vellumark::SourceProblem::kNone) return {};
  if (source.kind() != vellumark::SourceKind::kPicture &&
      source.kind() != vellumark::SourceKind::kDrawing) {
    return {};
  }
  Magick::Image image;
  // The library hands the flag back to the monitor only; it never writes through it. The image
  // keeps the monitor for the operations after the read.
  MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), ContinueUnlessCancelled,
                                          const_cast<std::atomic<bool>*>(&cancelled));
  const vellumark::SourceRead read =
      vellumark::ReadSourcePicture(image, source, [edge](vellumark::PictureSize upright) {
        const PixelSize fitted = FitWithin(static_cast<int>(upright.width),
                                           static_cast<int>(upright.height), edge);
        return vellumark::PictureSize{static_cast<std::size_t>(std::max(0, fitted.width)),
                                      static_cast<std::size_t>(std::max(0, fitted.height))};
      });
  // A cancelled decoder stops quietly and leaves the rows it had.
  if (cancelled.load()) return {PictureRead::kCancelled, {}};
  if (!image.isValid() || image.columns() == 0 || image.rows() == 0) return {};

  PixelSize picture{static_cast<int>(read.picture.width), static_cast<int>(read.picture.height)};
  if (picture.width < 1 || picture.height < 1) {
    picture = {static_cast<int>(image.columns()), static_cast<int>(image.rows())};
  }
  ScaleTo(image, FitWithin(picture.width, picture.height, edge));
  PictureThumbnail result{PictureRead::kPicture, PixelsOf(image)};
  if (cancelled.load()) return {PictureRead::kCancelled, {}};
  result.image.picture_width = picture.width;
  result.image.picture_height = picture.height;
  return result;
}

}  // namespace

PictureThumbnail ReadPictureThumbnail(const std::string& path, int edge,
                                      const std::atomic<bool>& cancelled) {
  PictureThumbnail result;
  try {
    result = Read(path, edge, cancelled);
  } catch (const std::exception&) {
    // Library errors, and running out of memory: no thumbnail, and the view goes on.
    result = {};
  }
  if (result.outcome != PictureRead::kPicture && cancelled.load()) {
    result.outcome = PictureRead::kCancelled;
  }
  return result;
}

}  // namespace platform::thumbnails
