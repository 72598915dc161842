#include "convert/streamed_jpeg.h"

#include <cstdio>
#include <cstring>

#include "convert/jpeg_row_decoder.h"
#include "convert/turned_rows.h"
#include "convert/large_block_memory.h"
#include "convert/library_failure.h"

namespace vellumark {

namespace {

// What decoding a JPEG row by row and scaling it holds per source column, with room to spare:
// libjpeg's component rows for a band of blocks and its upsampled rows, and the scaling's few
// source rows and its row of sums.
constexpr std::size_t kDecodingBytesPerColumn = 256;

struct TargetSize {
  std::size_t width = 0;
  std::size_t height = 0;
};

// The size the library's scaling gives a picture of `size` for `scale`, worked out as it works it
// out.
TargetSize ScaledSize(TargetSize size, const Magick::Geometry& scale) {
  ssize_t x = 0;
  ssize_t y = 0;
  MagickCore::ParseMetaGeometry(static_cast<std::string>(scale).c_str(), &x, &y, &size.width,
                                &size.height);
  return size;
}

// Whether the library would surely hold a picture of this size, with `bytes_per_pixel`, in
// memory: within its size limits, and its pixels within the memory limit. Beyond that the whole
// read or the scaling may go to disk or fail for lack of resources, which the streamed read would
// not show, so those pictures are read whole.
bool FitsInMemory(std::size_t columns, std::size_t rows, std::size_t bytes_per_pixel) {
  using MagickCore::GetMagickResourceLimit;
  const MagickCore::MagickSizeType pixels = MagickCore::MagickSizeType{columns} * rows;
  return columns <= GetMagickResourceLimit(MagickCore::WidthResource) &&
         rows <= GetMagickResourceLimit(MagickCore::HeightResource) &&
         pixels <= GetMagickResourceLimit(MagickCore::AreaResource) &&
         pixels * bytes_per_pixel <= GetMagickResourceLimit(MagickCore::MemoryResource);
}

// What the library's header read must have found for the streamed read to match its whole read:
// its JPEG reader, one frame of gray or colour pixels without transparency, no warning left on
// the picture, and a scaling that changes the size.
bool HeaderAllowsStreaming(const Magick::Image& image, const TargetSize& upright,
                           const TargetSize& target) {
  const MagickCore::Image& core = *image.constImage();
  const bool gray = core.colorspace == MagickCore::GRAYColorspace;
  return image.isValid() && std::strcmp(core.magick, "JPEG") == 0 && core.next == nullptr &&
         core.matte == MagickCore::MagickFalse &&
         (gray || core.colorspace == MagickCore::sRGBColorspace) &&
         core.exception.severity == MagickCore::UndefinedException &&
         target.width > 0 && target.height > 0 &&
         (target.width != upright.width || target.height != upright.height) &&
         // The whole read holds colour-map indexes too for gray.
         FitsInMemory(core.columns, core.rows,
                      sizeof(MagickCore::PixelPacket) +
                          (core.storage_class == MagickCore::PseudoClass
                               ? sizeof(MagickCore::IndexPacket)
                               : 0)) &&
         FitsInMemory(target.width, target.height, sizeof(MagickCore::PixelPacket));
}

// Whether `warning`, met reading a JPEG's header, is about an XMP metadata packet alone: the XML
// parser rejected it (the library then drops the packet), or the library's own XML reader
// stumbled on a packet the parser took (the library keeps it). Photo editors write such packets
// often. The whole read meets the very same warning while reading the same markers, its pixels
// are untouched by it, and the conversion reports it nowhere; so the streamed read can take the
// file as well.
bool IsXmpPacketWarning(const Magick::Warning& warning) {
  if (warning.nested() != nullptr) return false;  // another warning came with it
  const std::string what = warning.what();
  if (dynamic_cast<const Magick::WarningImage*>(&warning) != nullptr) {
    return what.find("CorruptImageProfile") != std::string::npos &&
           what.find("(XMP)") != std::string::npos;
  }
  return dynamic_cast<const Magick::WarningOption*>(&warning) != nullptr &&
         what.find("ParseError") != std::string::npos &&
         what.find("xml-tree.c") != std::string::npos;
}

// Reads the header as the whole read would; false on any error, and on any warning but one about
// an XMP packet.
bool PingLikeTheWholeRead(Magick::Image& image, const SourceFile& source) {
  image.subImage(source.picture_frame());
  image.subRange(1);
  try {
    image.ping(source.LibraryName());
  } catch (const Magick::Warning& warning) {
    return IsXmpPacketWarning(warning);
  } catch (const Magick::Exception&) {
    return false;
  }
  return true;
}

// What turning the picture upright changes in the image besides its pixels: it is then marked
// upright. (Its page and resolution, which a turn also swaps, are set by the recipe.)
void MarkUpright(Magick::Image& image) {
  image.modifyImage();
  image.image()->orientation = MagickCore::TopLeftOrientation;
}

// The upright picture's rows scaled: straight from the decoder for a picture stored upright;
// for one stored turned, from the whole picture decoded first, so that the scaling meets the
// upright picture's rows exactly as the library's scaling of its upright picture does.
ScaledPixels DecodeAndScale(JpegRowDecoder& decoder, int orientation, const AreaScaler& scaler) {
  if (!IsTurningOrientation(orientation)) {
    ScaledPixels pixels = scaler.Scale(decoder);
    decoder.Finish();
    return pixels;
  }
  const std::size_t row_bytes = decoder.width() * static_cast<std::size_t>(decoder.channels());
  LargeBlock stored = AcquireLargeBlock(row_bytes * decoder.height());
  for (std::size_t y = 0; y < decoder.height(); ++y) decoder.ReadRow(stored.get() + y * row_bytes);
  decoder.Finish();
  TurnedRows upright(std::move(stored), decoder.width(), decoder.height(), decoder.channels(),
                     orientation);
  return scaler.Scale(upright);
}

}  // namespace

std::optional<ScaledPixels> ReadStreamedJpeg(Magick::Image& image, const SourceFile& source,
                                             const Magick::Geometry& scale) {
  if (source.format() == "JPEG" && PingLikeTheWholeRead(image, source)) {
    const int orientation = image.constImage()->orientation;
    const bool sideways = IsSidewaysOrientation(orientation);
    const TargetSize upright = sideways ? TargetSize{image.rows(), image.columns()}
                                        : TargetSize{image.columns(), image.rows()};
    const TargetSize target = ScaledSize(upright, scale);
    if (HeaderAllowsStreaming(image, upright, target)) {
      const bool gray = image.constImage()->colorspace == MagickCore::GRAYColorspace;
      const int channels = gray ? 1 : 3;
      // The decoder's and the scaling's rows, and the scaled samples.
      ReadyHeapMemory(image.columns() * kDecodingBytesPerColumn +
                      target.width * target.height * channels * sizeof(std::uint16_t));
      const std::optional<AreaScaler> scaler = AreaScaler::Make(
          upright.width, upright.height, channels, target.width, target.height);
      try {
        JpegRowDecoder decoder(source.descriptor());
        if (scaler && decoder.width() == image.columns() && decoder.height() == image.rows() &&
            decoder.channels() == channels) {
          ScaledPixels pixels = DecodeAndScale(decoder, orientation, *scaler);
          if (IsTurningOrientation(orientation)) MarkUpright(image);
          return pixels;
        }
      } catch (const JpegNotClean&) {
        // The whole read reports what went wrong.
      }
    }
  }
  image = Magick::Image();
  return std::nullopt;
}

void ApplyScaledPixels(Magick::Image& image, const ScaledPixels& pixels) {
  image.modifyImage();
  MagickCore::Image* source = image.image();
  // The header read leaves the picture marked as pixel-less; the scaled copy holds pixels.
  source->ping = MagickCore::MagickFalse;

  MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
  auto fail = [&](MagickCore::Image* scaled) {
    ThrowLibraryFailure(exception, scaled, source->filename);
  };

  ReadyHeapMemory(pixels.width * pixels.height * sizeof(MagickCore::PixelPacket));
  MagickCore::Image* scaled =
      MagickCore::CloneImage(source, pixels.width, pixels.height, MagickCore::MagickTrue, exception);
  if (scaled == nullptr) fail(nullptr);
  if (MagickCore::SetImageStorageClass(scaled, MagickCore::DirectClass) == MagickCore::MagickFalse) {
    fail(scaled);
  }
  for (std::size_t y = 0; y < pixels.height; ++y) {
    MagickCore::PixelPacket* q = MagickCore::QueueAuthenticPixels(
        scaled, 0, static_cast<ssize_t>(y), pixels.width, 1, exception);
    if (q == nullptr) fail(scaled);
    const std::uint16_t* row = pixels.Row(y);
    for (std::size_t x = 0; x < pixels.width; ++x, ++q) {
      const std::uint16_t* sample = row + x * pixels.channels;
      q->red = sample[0];
      q->green = sample[pixels.channels == 3 ? 1 : 0];
      q->blue = sample[pixels.channels == 3 ? 2 : 0];
      q->opacity = 0;  // opaque
    }
    if (MagickCore::SyncAuthenticPixels(scaled, exception) == MagickCore::MagickFalse) {
      fail(scaled);
    }
  }
  MagickCore::DestroyExceptionInfo(exception);
  scaled->type = source->type;
  image.replaceImage(scaled);
}

}  // namespace vellumark
