#include "platform/thumbnails/picture_thumbnail.h"

#include <Magick++.h>


#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "convert/magick_setup.h"
#include "convert/source_file.h"
#include "convert/source_picture.h"
#include "platform/files/readable_file.h"
#include "platform/thumbnails/jpeg_head.h"
#include "platform/thumbnails/scaled_jpeg.h"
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

// An upright picture of 8-bit samples scaled to `target` as the library's read would be.
ThumbnailImage Fitted(const RgbPicture& picture, PixelSize target) {
  Magick::Image image(static_cast<std::size_t>(picture.width),
                      static_cast<std::size_t>(picture.height), "RGB", Magick::CharPixel,
                      picture.rgb.data());
  ScaleTo(image, target);
  return PixelsOf(image);
}

// A JPEG photo decoded by libjpeg-turbo itself at the scale the thumbnail needs, without the
// image library's read: the same rows its read would decode, in less time. None for the
// files the decoder does not take (CMYK, 12-bit, damaged beyond its repair), which go to the
// library's read.
std::optional<PictureThumbnail> ReadJpegDirectly(const vellumark::SourceFile& source, int edge,
                                                 const std::atomic<bool>& cancelled) {
  if (source.format() != "JPEG") return std::nullopt;
  const std::string jpeg =
      platform::files::ReadFileStart(source.descriptor(), std::string::npos).value_or("");
  const std::optional<JpegHead> head = ReadJpegHead(jpeg);
  if (!head) return std::nullopt;
  const bool sideways = head->orientation >= 5;
  const PixelSize picture = sideways ? PixelSize{head->picture_height, head->picture_width}
                                     : PixelSize{head->picture_width, head->picture_height};
  const PixelSize target = FitWithin(picture.width, picture.height, edge);
  const PixelSize stored_target = sideways ? PixelSize{target.height, target.width} : target;
  const std::optional<RgbPicture> decoded = DecodeScaledJpeg(jpeg, stored_target, &cancelled);
  if (cancelled.load()) return PictureThumbnail{PictureRead::kCancelled, {}};
  if (!decoded) return std::nullopt;
  PictureThumbnail result{PictureRead::kPicture,
                          Fitted(TurnedUpright(*decoded, head->orientation), target)};
  result.image.picture_width = picture.width;
  result.image.picture_height = picture.height;
  return result;
}

PictureThumbnail Read(const std::string& path, int edge, const std::atomic<bool>& cancelled) {
  vellumark::EnsureMagickInitialised();
  const vellumark::SourceFile source = vellumark::SourceFile::Open(path);
  if (source.problem() != vellumark::SourceProblem::kNone) return {};
  if (source.kind() != vellumark::SourceKind::kPicture &&
      source.kind() != vellumark::SourceKind::kDrawing) {
    return {};
  }
  if (std::optional<PictureThumbnail> direct = ReadJpegDirectly(source, edge, cancelled)) {
    return std::move(*direct);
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

std::optional<ThumbnailImage> ReadEmbeddedThumbnail(const std::string& path, int edge) {
  platform::files::OpenedFile file;
  if (!platform::files::OpenReadableFile(path.c_str(), file).ok()) return std::nullopt;
  const std::optional<JpegHead> head = ReadJpegHead(
      platform::files::ReadFileStart(file.descriptor(), kExifHeadBytes).value_or(""));
  if (!head || head->thumbnail.empty()) return std::nullopt;
  const std::optional<RgbPicture> stored = DecodeScaledJpeg(head->thumbnail, {1, 1});
  if (!stored || !SameProportions(stored->width, stored->height, head->picture_width,
                                  head->picture_height)) {
    return std::nullopt;
  }
  const RgbPicture upright = TurnedUpright(*stored, head->orientation);
  const bool sideways = head->orientation >= 5;
  const PixelSize picture = sideways ? PixelSize{head->picture_height, head->picture_width}
                                     : PixelSize{head->picture_width, head->picture_height};
  // Fitted as the photo will be, so that the decoded thumbnail takes its place exactly; the
  // small picture may be enlarged a little to get there.
  const PixelSize target = FitWithin(picture.width, picture.height, edge);
  try {
    vellumark::EnsureMagickInitialised();
    Magick::Image image(static_cast<std::size_t>(upright.width),
                        static_cast<std::size_t>(upright.height), "RGB", Magick::CharPixel,
                        upright.rgb.data());
    if (PixelSize{upright.width, upright.height} != target) image.resize(Exactly(target));
    ThumbnailImage thumbnail = PixelsOf(image);
    thumbnail.picture_width = picture.width;
    thumbnail.picture_height = picture.height;
    return thumbnail;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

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
