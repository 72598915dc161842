#include "convert/streamed_jpeg.h"

#include <cstdio>
#include <cstring>

#include "convert/jpeg_row_decoder.h"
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

// The size the library's scaling gives the picture for `scale`, worked out as it works it out.
TargetSize ScaledSize(const Magick::Image& image, const Magick::Geometry& scale) {
  TargetSize size{image.columns(), image.rows()};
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
// its JPEG reader on this very file, one frame of gray or colour pixels without transparency,
// no warning left on the picture, and a scaling that changes the size.
bool HeaderAllowsStreaming(const Magick::Image& image, const std::string& path,
                           const TargetSize& target) {
  const MagickCore::Image& core = *image.constImage();
  const bool gray = core.colorspace == MagickCore::GRAYColorspace;
  return image.isValid() && std::strcmp(core.magick, "JPEG") == 0 &&
         // A path the library reads as something else ("jpg:name", "name[2]") is read whole.
         path == core.filename && core.next == nullptr && core.matte == MagickCore::MagickFalse &&
         (gray || core.colorspace == MagickCore::sRGBColorspace) &&
         core.exception.severity == MagickCore::UndefinedException &&
         target.width > 0 && target.height > 0 &&
         (target.width != core.columns || target.height != core.rows) &&
         // The whole read holds colour-map indexes too for gray.
         FitsInMemory(core.columns, core.rows,
                      sizeof(MagickCore::PixelPacket) +
                          (core.storage_class == MagickCore::PseudoClass
                               ? sizeof(MagickCore::IndexPacket)
                               : 0)) &&
         FitsInMemory(target.width, target.height, sizeof(MagickCore::PixelPacket));
}

// Whether the file starts as every JPEG does. The library picks its JPEG reader by these bytes
// (or by a name whose file then fails to decode), so others need no header read here.
bool StartsLikeJpeg(const std::string& path) {
  unsigned char start[3] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return got == sizeof start && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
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
bool PingLikeTheWholeRead(Magick::Image& image, const std::string& path) {
  image.subImage(0);
  image.subRange(1);
  try {
    image.ping(path);
  } catch (const Magick::Warning& warning) {
    return IsXmpPacketWarning(warning);
  } catch (const Magick::Exception&) {
    return false;
  }
  return true;
}

}  // namespace

std::optional<ScaledPixels> ReadStreamedJpeg(Magick::Image& image, const std::string& path,
                                             const Magick::Geometry& scale) {
  if (StartsLikeJpeg(path) && PingLikeTheWholeRead(image, path)) {
    const TargetSize target = ScaledSize(image, scale);
    if (HeaderAllowsStreaming(image, path, target)) {
      const bool gray = image.constImage()->colorspace == MagickCore::GRAYColorspace;
      // The decoder's and the scaling's rows, and the scaled samples.
      ReadyHeapMemory(image.columns() * kDecodingBytesPerColumn +
                      target.width * target.height * (gray ? 1 : 3) * sizeof(std::uint16_t));
      const std::optional<AreaScaler> scaler = AreaScaler::Make(
          image.columns(), image.rows(), gray ? 1 : 3, target.width, target.height);
      try {
        JpegRowDecoder decoder(path);
        if (scaler && decoder.width() == image.columns() && decoder.height() == image.rows() &&
            decoder.channels() == (gray ? 1 : 3)) {
          ScaledPixels pixels = scaler->Scale(decoder);
          decoder.Finish();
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
