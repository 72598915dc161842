#include "platform/thumbnails/picture_thumbnail.h"

#include <Magick++.h>

#include <cstdio>
#include <utility>

#include "convert/magick_setup.h"
#include "convert/source_picture.h"
#include "platform/thumbnails/thumbnail_pixels.h"

namespace platform::thumbnails {
namespace {

// A large picture is first averaged down (the library's box scale, cheap and free of aliasing)
// to this many times the thumbnail's size; the filtered resize then has few pixels to weigh.
constexpr int kAverageFactor = 2;

// Only a JPEG has a reduced read worth a look at its header: checking the first bytes of other
// files costs less than asking the library what they are.
bool StartsLikeJpeg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char start[3] = {};
  const bool jpeg = std::fread(start, 1, 3, file) == 3 && start[0] == 0xFF && start[1] == 0xD8 &&
                    start[2] == 0xFF;
  std::fclose(file);
  return jpeg;
}

// The picture's size from its header, without decoding; 0 × 0 when the header says nothing.
PixelSize DeclaredSize(const std::string& path) {
  Magick::Image header;
  header.quiet(true);
  try {
    header.ping(path);
  } catch (const Magick::Exception&) {
    return {};  // the full read decides what this file is
  }
  return {static_cast<int>(header.columns()), static_cast<int>(header.rows())};
}

// Asks libjpeg to scale while decoding when the picture is at least twice the thumbnail's size.
// It scales by eighths and never below the size asked for; asked for more than the picture, it
// would enlarge it.
void AskForReducedDecode(Magick::Image& image, PixelSize declared, int edge) {
  const PixelSize fitted = FitWithin(declared.width, declared.height, edge);
  if (fitted.width < 1 || declared.width < 2 * fitted.width ||
      declared.height < 2 * fitted.height) {
    return;
  }
  image.defineValue("jpeg", "size",
                    std::to_string(fitted.width) + "x" + std::to_string(fitted.height));
}

MagickCore::MagickBooleanType ContinueUnlessCancelled(const char*, MagickCore::MagickOffsetType,
                                                      MagickCore::MagickSizeType, void* flag) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(flag);
  return cancelled->load(std::memory_order_relaxed) ? MagickCore::MagickFalse
                                                    : MagickCore::MagickTrue;
}

bool TurnsSideways(Magick::OrientationType orientation) {
  return orientation == Magick::LeftTopOrientation ||
         orientation == Magick::RightTopOrientation ||
         orientation == Magick::RightBottomOrientation ||
         orientation == Magick::LeftBottomOrientation;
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
  Magick::Image image;
  // The library hands the flag back to the monitor only; it never writes through it. The image
  // keeps the monitor for the operations after the read.
  MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), ContinueUnlessCancelled,
                                          const_cast<std::atomic<bool>*>(&cancelled));
  PixelSize picture;
  if (StartsLikeJpeg(path)) {
    picture = DeclaredSize(path);
    AskForReducedDecode(image, picture, edge);
  }
  vellumark::ReadSourcePicture(image, path);
  // A cancelled decoder stops quietly and leaves the rows it had.
  if (cancelled.load()) return {PictureRead::kCancelled, {}};
  if (!image.isValid() || image.columns() == 0 || image.rows() == 0) return {};

  if (picture.width < 1 || picture.height < 1) {
    picture = {static_cast<int>(image.columns()), static_cast<int>(image.rows())};
  }
  if (TurnsSideways(image.orientation())) std::swap(picture.width, picture.height);
  image.autoOrient();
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
