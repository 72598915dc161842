#include "convert/conversion_report.h"

namespace vellumark {

namespace {

std::string WithDetail(std::string text, const std::string& detail) {
  if (!detail.empty()) text += ": " + detail;
  return text;
}

}  // namespace

std::string ExplainFailure(const ConversionReport& report) {
  switch (report.outcome) {
    case ConversionOutcome::kWritten:
      return "";
    case ConversionOutcome::kNoPicture:
      return WithDetail("no picture in this file", report.detail);
    case ConversionOutcome::kDamaged:
      return WithDetail("damaged or unreadable picture", report.detail);
    case ConversionOutcome::kTooLarge:
      return WithDetail("too large", report.detail);
    case ConversionOutcome::kMissing:
      return "does not exist";
    case ConversionOutcome::kUnreadable:
      return WithDetail("cannot be read", report.detail);
    case ConversionOutcome::kIsFolder:
      return "is a folder";
    case ConversionOutcome::kNotRegular:
      return "cannot be opened: not a regular file";
    case ConversionOutcome::kNotAPicture:
      return WithDetail("not a picture ImageMagick can read", report.detail);
    case ConversionOutcome::kUnreadableKind:
      return "a kind of picture that cannot be read here (" + report.detail + ")";
    case ConversionOutcome::kLibraryFailed:
      return WithDetail("ImageMagick failed while converting it", report.detail);
    case ConversionOutcome::kWriteFailed:
      return WithDetail("cannot write the output " +
                            (report.unsaved_path.empty() ? report.output_path : report.unsaved_path),
                        report.detail);
    case ConversionOutcome::kPdfFailed:
      return WithDetail("cannot make the PDF copy", report.detail);
  }
  return report.detail;
}

std::string ExplainResult(const ConversionReport& report) {
  if (!report.written()) return ExplainFailure(report);
  std::string notes;
  auto add = [&](const std::string& note) {
    if (!notes.empty()) notes += "; ";
    notes += note;
  };
  if (report.pages > 1) add("first of " + std::to_string(report.pages) + " pages");
  if (!report.warning.empty()) {
    add("damaged picture, converted as far as it could be read: " + report.warning);
  }
  return notes;
}

}  // namespace vellumark
