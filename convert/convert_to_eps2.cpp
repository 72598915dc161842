#include "convert/convert_to_eps2.h"

#include <Magick++.h>

#include <exception>
#include <optional>
#include <new>

#include "convert/empty_picture.h"
#include "convert/eps2_recipe.h"
#include "convert/eps_header.h"
#include "convert/flatten_on_white.h"
#include "convert/library_message.h"
#include "convert/magick_setup.h"
#include "convert/pdf_copy.h"
#include "convert/safe_file_writer.h"
#include "convert/picture_limits.h"
#include "convert/source_file.h"
#include "convert/source_picture.h"
#include "convert/svg_drawing.h"
#include "convert/streamed_jpeg.h"

namespace vellumark {

namespace {

void Fail(ConversionReport& report, ConversionOutcome outcome, int code, std::string detail) {
  report.outcome = outcome;
  report.code = code;
  report.detail = std::move(detail);
}

bool PassesOpenTest(const SourceFile& source, ConversionReport& report) {
  switch (source.problem()) {
    case SourceProblem::kNone:
      return true;
    case SourceProblem::kMissing:
      Fail(report, ConversionOutcome::kMissing, kConvertCannotOpen, source.problem_detail());
      return false;
    case SourceProblem::kUnreadable:
      Fail(report, ConversionOutcome::kUnreadable, kConvertCannotOpen, source.problem_detail());
      return false;
    case SourceProblem::kIsFolder:
      Fail(report, ConversionOutcome::kIsFolder, kConvertCannotOpen, "");
      return false;
    case SourceProblem::kNotRegular:
      Fail(report, ConversionOutcome::kNotRegular, kConvertCannotOpen, "");
      return false;
  }
  return false;
}

// Whether the source holds a picture to convert; if not, the report says why.
bool HoldsPicture(const SourceFile& source, ConversionReport& report) {
  switch (source.kind()) {
    case SourceKind::kPicture:
    case SourceKind::kDrawing:
      return true;
    case SourceKind::kNoPicture:
      Fail(report, ConversionOutcome::kNoPicture, kConvertOk, source.detail());
      return false;
    case SourceKind::kNotAPicture:
    case SourceKind::kRefused:
      Fail(report, ConversionOutcome::kNotAPicture, kConvertLibraryError, source.detail());
      return false;
    case SourceKind::kDamaged:
      Fail(report, ConversionOutcome::kDamaged, kConvertLibraryError, source.detail());
      return false;
  }
  return false;
}

template <typename Kind>
bool Is(const Magick::Exception& error) {
  return dynamic_cast<const Kind*>(&error) != nullptr;
}

// A library error about its resource limits is reported as "too large". One from the read says
// that no reader takes the file, or that the reader found the file damaged; later ones are
// failures of the conversion itself.
ConversionOutcome LibraryFailureOutcome(const Magick::Exception& error, bool picture_read) {
  if (Is<Magick::ErrorResourceLimit>(error) || Is<Magick::ErrorCache>(error) ||
      std::string(error.what()).find("exceeds limit") != std::string::npos) {
    return ConversionOutcome::kTooLarge;
  }
  if (picture_read) return ConversionOutcome::kLibraryFailed;
  if (Is<Magick::ErrorMissingDelegate>(error) || Is<Magick::ErrorPolicy>(error) ||
      Is<Magick::ErrorOption>(error) || Is<Magick::ErrorBlob>(error) ||
      Is<Magick::ErrorFileOpen>(error)) {
    return ConversionOutcome::kNotAPicture;
  }
  return ConversionOutcome::kDamaged;
}

// Kinds of picture that the decoding libraries of this build do not take, known by what they
// say; "" for any other error.
std::string UnreadableKind(const SourceFile& source, const Magick::Exception& error) {
  const std::string what = error.what();
  if (source.format() == "JPEG") {
    if (what.find("data precision 12") != std::string::npos) return "12-bit JPEG";
    if (what.find("data precision 16") != std::string::npos) return "16-bit JPEG";
    if (what.find("SOF type 0xc3") != std::string::npos) return "lossless JPEG";
  }
  return "";
}

// A library error from the source's read or its conversion, with the clearest reason there is:
// a PNG's own damage, a kind of picture this build cannot read, or the library's words.
void FailOnLibraryError(const SourceFile& source, const Magick::Exception& error, bool picture_read,
                        ConversionReport& report) {
  const ConversionOutcome outcome = LibraryFailureOutcome(error, picture_read);
  std::string detail = CleanLibraryMessage(error.what());
  if (!picture_read && outcome != ConversionOutcome::kTooLarge) {
    if (std::string unreadable = UnreadableKind(source, error); !unreadable.empty()) {
      Fail(report, ConversionOutcome::kUnreadableKind, kConvertLibraryError, std::move(unreadable));
      return;
    }
    if (std::string damage = PngDamage(source); !damage.empty()) detail = std::move(damage);
  }
  Fail(report, outcome, kConvertLibraryError, std::move(detail));
}

// Saves the EPS, then the PDF copy when there is one. A failure reports the file that failed;
// after a failed EPS the PDF is not touched either. Both are written before either takes its
// place, so that an interruption leaves both new or both as they were.
void SaveOutputs(const std::string& eps, const PdfCopy* pdf, ConversionReport& report) {
  std::vector<FileContents> files{{report.output_path, eps}};
  if (pdf != nullptr) files.push_back({report.pdf_path, pdf->bytes});
  const SaveResult saved = ReplaceFilesContents(files, {.completes_conversion = true});
  if (saved.ok) return;
  if (saved.failed_path != report.output_path) report.unsaved_path = saved.failed_path;
  Fail(report, ConversionOutcome::kWriteFailed, kConvertWriteFailed, saved.error);
}

// Everything after the open test: read, recipe, encode, save. Library exceptions pass through.
void ConvertReadable(const SourceFile& source, ColourMode mode, PdfOutput pdf_output,
                     SourceReading reading, ConversionReport& report, bool& picture_read) {
  if (!HoldsPicture(source, report)) return;

  Magick::Image image;
  std::optional<ScaledPixels> scaled;
  if (reading == SourceReading::kStreamedWhereExact) {
    scaled = ReadStreamedJpeg(image, source, Eps2ScaleGeometry());
  }
  // A streamed read met no warning at all. A drawing is drawn at the width the recipe scales to.
  const SourceRead read =
      scaled ? SourceRead{}
             : ReadSourcePicture(
                   image, source, [](PictureSize upright) { return Eps2ScaledSize(upright); },
                   JpegDecode::kWhole);
  picture_read = true;
  if (!image.isValid()) {
    EmptyPictureReason reason = ExplainEmptyPicture(source, read.warning);
    Fail(report, reason.outcome, kConvertOk, std::move(reason.detail));
    return;
  }
  const PictureSize size{image.columns(), image.rows()};
  const PictureSize output = scaled ? PictureSize{scaled->width, scaled->height} : Eps2ScaledSize(size);
  if (const SizeLimitBreach breach = BreachedSizeLimit(output.width, output.height);
      breach.broken()) {
    Fail(report, ConversionOutcome::kTooLarge, kConvertLibraryError,
         "scaled to " + std::to_string(output.width) + " pixels wide, its " +
             std::to_string(size.width) + " x " + std::to_string(size.height) +
             " pixels would become " + std::to_string(output.width) + " x " +
             std::to_string(output.height) + "; " + breach.limit);
    return;
  }
  if (read.damaged) report.warning = read.warning.empty() ? "corrupt data" : read.warning;
  report.pages = source.pages();
  FlattenOnWhite(image);
  ApplyEps2Recipe(image, mode, scaled ? &*scaled : nullptr);
  std::string eps = EncodeEps2(image);
  ReplaceTitle(eps, report.output_path);
  if (auto box = ReadBoundingBox(eps)) report.bounding_box = *box;
  report.width = image.columns();
  report.height = image.rows();

  // The PDF is made before anything is saved, so that a failure to make it writes nothing.
  PdfCopy pdf;
  if (pdf_output == PdfOutput::kBesideEps) {
    pdf = MakePdfCopy(eps, image.columns(), image.rows());
    if (!pdf.ok) {
      Fail(report, ConversionOutcome::kPdfFailed, kConvertLibraryError, pdf.error);
      return;
    }
  }
  SaveOutputs(eps, pdf_output == PdfOutput::kBesideEps ? &pdf : nullptr, report);
}

ConversionReport Convert(const std::string& path, ColourMode mode, PdfOutput pdf_output,
                         SourceReading reading) {
  ConversionReport report;
  report.output_path = path + ".EPS2";
  if (pdf_output == PdfOutput::kBesideEps) report.pdf_path = path + ".pdf";
  bool picture_read = false;
  try {
    const SourceFile source = SourceFile::Open(path, PageCount::kCounted);
    if (!PassesOpenTest(source, report)) return report;
    try {
      ConvertReadable(source, mode, pdf_output, reading, report, picture_read);
    } catch (const Magick::Exception& error) {
      FailOnLibraryError(source, error, picture_read, report);
    } catch (const SvgError& error) {
      Fail(report, ConversionOutcome::kDamaged, kConvertLibraryError, error.what());
    }
  } catch (const Magick::Exception& error) {
    Fail(report, LibraryFailureOutcome(error, picture_read), kConvertLibraryError,
         CleanLibraryMessage(error.what()));
  } catch (const std::bad_alloc&) {
    Fail(report, ConversionOutcome::kTooLarge, kConvertLibraryError, "out of memory");
  } catch (const std::exception& error) {
    Fail(report, ConversionOutcome::kLibraryFailed, kConvertLibraryError, error.what());
  } catch (...) {
    Fail(report, ConversionOutcome::kLibraryFailed, kConvertLibraryError, "unknown error");
  }
  return report;
}

}  // namespace

ConversionReport ConvertToEps2Detailed(const std::string& path, ColourMode mode) {
  return Convert(path, mode, PdfOutput::kNone, SourceReading::kStreamedWhereExact);
}

ConversionReport ConvertToEps2AndPdf(const std::string& path, ColourMode mode) {
  return Convert(path, mode, PdfOutput::kBesideEps, SourceReading::kStreamedWhereExact);
}

ConversionReport ConvertToEps2WithReading(const std::string& path, ColourMode mode,
                                          SourceReading reading) {
  return Convert(path, mode, PdfOutput::kNone, reading);
}

int ConvertToEps2(const char* path, int grayscale) {
  if (path == nullptr) return kConvertCannotOpen;
  const ColourMode mode = grayscale != 0 ? ColourMode::kGray : ColourMode::kColour;
  try {
    return ConvertToEps2Detailed(path, mode).code;
  } catch (...) {
    // Only building the report's texts can throw here (out of memory).
    return kConvertLibraryError;
  }
}

}  // namespace vellumark
