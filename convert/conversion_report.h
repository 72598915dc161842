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
  kNoPicture,      // the library loaded no pixels; nothing written (code 0)
  kTooLarge,       // over the library's resource limits; nothing written (code 0 or -2)
  kMissing,        // the source does not exist (code -1)
  kUnreadable,     // the source exists but cannot be opened for reading (code -1)
  kIsFolder,       // the source is a folder (code -1)
  kNotAPicture,    // the library could not read the source as a picture (code -2)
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
  std::string warning;       // a warning the library gave while reading; the conversion went on
  std::size_t width = 0;     // pixel size of the written picture
  std::size_t height = 0;
  BoundingBox bounding_box;  // as written into the EPS header

  bool written() const { return outcome == ConversionOutcome::kWritten; }
};

// One line of plain language for a person: "does not exist", "is a folder",
// "not a picture ImageMagick can read: ...", "cannot write the output ...: ...".
std::string ExplainFailure(const ConversionReport& report);

}  // namespace vellumark
