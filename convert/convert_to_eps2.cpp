#include "convert/convert_to_eps2.h"

#include <Magick++.h>

#include <exception>
#include <new>

#include "convert/empty_picture.h"
#include "convert/eps2_recipe.h"
#include "convert/eps_header.h"
#include "convert/flatten_on_white.h"
#include "convert/library_message.h"
#include "convert/magick_setup.h"
#include "convert/pdf_copy.h"
#include "convert/safe_file_writer.h"
#include "convert/source_check.h"
#include "convert/source_picture.h"

namespace vellumark {

namespace {

void Fail(ConversionReport& report, ConversionOutcome outcome, int code, std::string detail) {
  report.outcome = outcome;
  report.code = code;
  report.detail = std::move(detail);
}

bool PassesOpenTest(const std::string& path, ConversionReport& report) {
  const SourceCheck check = CheckSourceReadable(path.c_str());
  switch (check.problem) {
    case SourceProblem::kNone:
      return true;
    case SourceProblem::kMissing:
      Fail(report, ConversionOutcome::kMissing, kConvertCannotOpen, check.detail);
      return false;
    case SourceProblem::kUnreadable:
      Fail(report, ConversionOutcome::kUnreadable, kConvertCannotOpen, check.detail);
      return false;
    case SourceProblem::kIsFolder:
      Fail(report, ConversionOutcome::kIsFolder, kConvertCannotOpen, "");
      return false;
  }
  return false;
}

// A library error about its resource limits is reported as "too large", others by stage.
ConversionOutcome LibraryFailureOutcome(const Magick::Exception& error, bool picture_read) {
  if (dynamic_cast<const Magick::ErrorResourceLimit*>(&error) != nullptr ||
      dynamic_cast<const Magick::ErrorCache*>(&error) != nullptr ||
      std::string(error.what()).find("exceeds limit") != std::string::npos) {
    return ConversionOutcome::kTooLarge;
  }
  return picture_read ? ConversionOutcome::kLibraryFailed : ConversionOutcome::kNotAPicture;
}

// Saves the EPS, then the PDF copy when there is one. A failure reports the file that failed;
// after a failed EPS the PDF is not touched either.
void SaveOutputs(const std::string& eps, const PdfCopy* pdf, ConversionReport& report) {
  SaveResult saved = ReplaceFileContents(report.output_path, eps);
  if (saved.ok && pdf != nullptr) {
    saved = ReplaceFileContents(report.pdf_path, pdf->bytes);
    if (!saved.ok) report.unsaved_path = report.pdf_path;
  }
  if (!saved.ok) Fail(report, ConversionOutcome::kWriteFailed, kConvertWriteFailed, saved.error);
}

// Everything after the open test: read, recipe, encode, save. Library exceptions pass through.
void ConvertReadable(const std::string& path, ColourMode mode, PdfOutput pdf_output,
                     ConversionReport& report, bool& picture_read) {
  Magick::Image image;
  report.warning = ReadSourcePicture(image, path);
  picture_read = true;
  if (!image.isValid()) {
    EmptyPictureReason reason = ExplainEmptyPicture(path, report.warning);
    Fail(report, reason.outcome, kConvertOk, std::move(reason.detail));
    return;
  }
  FlattenOnWhite(image);
  ApplyEps2Recipe(image, mode);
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

ConversionReport Convert(const std::string& path, ColourMode mode, PdfOutput pdf_output) {
  ConversionReport report;
  report.output_path = path + ".EPS2";
  if (pdf_output == PdfOutput::kBesideEps) report.pdf_path = path + ".pdf";
  if (!PassesOpenTest(path, report)) return report;

  bool picture_read = false;
  try {
    EnsureMagickInitialised();
    ConvertReadable(path, mode, pdf_output, report, picture_read);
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
  return Convert(path, mode, PdfOutput::kNone);
}

ConversionReport ConvertToEps2AndPdf(const std::string& path, ColourMode mode) {
  return Convert(path, mode, PdfOutput::kBesideEps);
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
