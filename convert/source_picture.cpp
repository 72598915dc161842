#include "convert/source_picture.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "convert/cmyk_to_srgb.h"
#include "convert/library_message.h"
#include "convert/svg_drawing.h"

namespace vellumark {

namespace {

// Warnings of the decoding libraries that say the pixels are not all the file's: the decoder
// met damaged data and filled the rest in (a fax TIFF whose lines end early comes out white).
// The library raises the TIFF ones as coder warnings, which also carry harmless remarks about
// unknown tags; only these phrases mean lost pixels.
constexpr std::array<std::string_view, 5> kLostPixelsPhrases{
    "Premature EOL", "Premature EOF", "Line length mismatch", "Bad code word",
    "Read error on strip"};

// The part of a warning (the library chains the ones a read met) that says pixels were lost, or
// null when none does.
const Magick::Exception* LostPixelsWarning(const Magick::Warning& warning) {
  if (dynamic_cast<const Magick::WarningCorruptImage*>(&warning) != nullptr) return &warning;
  for (const Magick::Exception* part = &warning; part != nullptr; part = part->nested()) {
    const std::string_view what = part->what();
    for (std::string_view phrase : kLostPixelsPhrases) {
      if (what.find(phrase) != std::string_view::npos) return part;
    }
  }
  return nullptr;
}

PictureSize Upright(std::size_t columns, std::size_t rows, Magick::OrientationType orientation) {
  return TurnsSideways(orientation) ? PictureSize{rows, columns} : PictureSize{columns, rows};
}

// Asks libjpeg to decode a JPEG at a reduced scale when it will be drawn at most half its size.
// Only the header is read here.
void AskForReducedDecode(Magick::Image& image, const SourceFile& source, const DrawnSize& drawn) {
  if (!drawn || source.format() != "JPEG") return;
  Magick::Image header;
  header.quiet(true);
  try {
    header.ping(source.LibraryName());
  } catch (const Magick::Exception&) {
    return;  // the read decides what this file is
  }
  const PictureSize upright = Upright(header.columns(), header.rows(), header.orientation());
  const PictureSize target = drawn(upright);
  if (target.width < 1 || target.height < 1 || upright.width < 2 * target.width ||
      upright.height < 2 * target.height) {
    return;
  }
  const PictureSize stored = TurnsSideways(header.orientation())
                                 ? PictureSize{target.height, target.width}
                                 : target;
  image.defineValue("jpeg", "size",
                    std::to_string(stored.width) + "x" + std::to_string(stored.height));
}

SourceRead ReadDrawing(Magick::Image& image, const SourceFile& source, const DrawnSize& drawn) {
  const SvgDocument document = SvgDocument::Load(source.descriptor(), source.path());
  const SvgSize natural = document.natural_size();
  const PictureSize own{std::max<std::size_t>(1, static_cast<std::size_t>(natural.width + 0.5)),
                        std::max<std::size_t>(1, static_cast<std::size_t>(natural.height + 0.5))};
  PictureSize size = drawn ? drawn(own) : own;
  size.width = std::max<std::size_t>(1, size.width);
  size.height = std::max<std::size_t>(1, size.height);
  const SvgPicture picture = document.Draw(size.width, size.height);
  image.read(picture.width, picture.height, "RGBA", Magick::CharPixel, picture.rgba.data());
  return SourceRead{"", false, own};
}

SourceRead ReadDecoded(Magick::Image& image, const SourceFile& source, const DrawnSize& drawn,
                       JpegDecode decode) {
  // Only the picture's frame is decoded: a long multi-page scan cannot fill the library's
  // memory and disk limits with pages that would be dropped.
  image.subImage(source.picture_frame());
  image.subRange(1);
  if (decode == JpegDecode::kReducedToDrawnSize) AskForReducedDecode(image, source, drawn);
  SourceRead read;
  try {
    image.read(source.LibraryName());
  } catch (const Magick::Warning& warning) {
    // The image object already holds whatever the reader could decode. Of the warnings met,
    // the one about lost pixels is the one to tell.
    const Magick::Exception* lost = LostPixelsWarning(warning);
    read.warning = CleanLibraryMessage((lost != nullptr ? lost : &warning)->what());
    read.damaged = lost != nullptr;
  }
  if (!image.isValid()) return read;
  read.picture = Upright(image.columns(), image.rows(), image.orientation());
  // The JPEG reader records the picture's own size before it scales the decode.
  if (image.baseColumns() != 0 && image.baseRows() != 0) {
    read.picture = Upright(image.baseColumns(), image.baseRows(), image.orientation());
  }
  TurnUpright(image);
  BringCmykToSrgb(image);
  return read;
}

}  // namespace

bool TurnsSideways(Magick::OrientationType orientation) {
  return orientation == Magick::LeftTopOrientation || orientation == Magick::RightTopOrientation ||
         orientation == Magick::RightBottomOrientation ||
         orientation == Magick::LeftBottomOrientation;
}

void TurnUpright(Magick::Image& image) {
  const Magick::OrientationType orientation = image.orientation();
  if (orientation == Magick::UndefinedOrientation || orientation == Magick::TopLeftOrientation) {
    return;
  }
  image.autoOrient();
}

SourceRead ReadSourcePicture(Magick::Image& image, const SourceFile& source,
                             const DrawnSize& drawn, JpegDecode decode) {
  if (source.kind() == SourceKind::kDrawing) return ReadDrawing(image, source, drawn);
  return ReadDecoded(image, source, drawn, decode);
}

}  // namespace vellumark
