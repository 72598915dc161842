// What one conversion did, in enough detail for a person to be told what went wrong.
#pragma once

#include <cstddef>
#include <string>

namespace vellumark {

// Grayscale or colour output; the only choice the conversion recipe leaves open.
enum class ColourMode { kGray, kColour };

// Whether a PDF copy is written beside the EPS (FILE.pdf), for pdfLaTeX and its kin.
enum class PdfOutput { kNone, kBesideEps };

// What happened to one source file.
enum class ConversionOutcome {
  kWritten,        // the EPS was written, and the PDF copy when asked for (code 0)
  kNoPicture,      // not a picture at all (a colour profile, an empty file); nothing written (code 0)
  kDamaged,        // the library could not decode the picture in the file; nothing written
                   // (code 0 when it loaded nothing, -2 when it reported an error)
  kTooLarge,       // over the library's resource limits; nothing written (code 0 or -2)
  kMissing,        // the source does not exist (code -1)
  kUnreadable,     // the source exists but cannot be opened for reading (code -1)
  kIsFolder,       // the source is a folder (code -1)
  kNotRegular,     // the source is a FIFO, socket or device; it was never opened (code -1)
  kNotAPicture,    // no reader of the library takes this file, or reading its kind is turned off
                   // for safety (code -2)
  kUnreadableKind,  // a kind of picture the decoders of this build do not take (a 12-bit JPEG)
                    // (code -2)
  kLibraryFailed,  // the library failed after reading, while processing or encoding (code -2)
  kWriteFailed,    // an output could not be saved; an earlier one is untouched (code -3)
  kPdfFailed,      // the PDF copy could not be made; nothing was written (code -2)
};

// A bounding box in PostScript points, as the EPS header declares it.
struct BoundingBox {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
};

// The result of ConvertToEps2Detailed: the simple result code plus what a person needs to know.
struct ConversionReport {
  ConversionOutcome outcome = ConversionOutcome::kWritten;
  int code = 0;              // what ConvertToEps2 returns for this outcome
  std::string output_path;   // the source path with ".EPS2" appended
  std::string pdf_path;      // the source path with ".pdf" appended, when a PDF copy was asked for
  std::string unsaved_path;  // the output that could not be saved, when not output_path
  std::string detail;        // the reason behind a failure: system error text or library message
  std::string warning;       // when the library found the source damaged but a picture loaded from
                             // it (a JPEG cut short), its reason, fit to show to people; warnings
                             // about harmless quirks of a file are not kept
  std::size_t pages = 1;     // pages or frames in the source; only the first is converted
  std::size_t width = 0;     // pixel size of the written picture
  std::size_t height = 0;
  BoundingBox bounding_box;  // as written into the EPS header

  bool written() const { return outcome == ConversionOutcome::kWritten; }
};

// What a person is told about one conversion, in plain language and the same words wherever it
// is shown (the command line's result and error lines, the desktop program's message boxes).
// For a failure, why nothing was written: "does not exist", "is a folder",
// "cannot be opened: not a regular file",
// "damaged or unreadable picture: ...", "no picture in this file", "cannot write the output ...".
// For a written file, what its reader should know, or "" when there is nothing to say:
// "first of 3 pages", "damaged picture, converted as far as it could be read: ...", or both
// separated by "; ".
std::string ExplainResult(const ConversionReport& report);

// The failure half of ExplainResult: "" for a written file.
std::string ExplainFailure(const ConversionReport& report);

}  // namespace vellumark
