// Conversion of one raster picture into an Encapsulated PostScript Level 2 file beside it.
//
// Start here: ConvertToEps2 is what the desktop program calls; ConvertToEps2Detailed is the same
// conversion with a report for callers that tell a person what happened (the command line).
// The recipe itself is in eps2_recipe.h; saving the file in safe_file_writer.h.
#pragma once

#include <string>

#include "convert/conversion_report.h"
#include "convert/streamed_jpeg.h"

namespace vellumark {

// Result codes of ConvertToEps2.
// 0: the EPS was written, or the source held a picture without pixels and nothing was written
//    (ConvertToEps2Detailed tells these apart).
inline constexpr int kConvertOk = 0;
// -1: the source cannot be opened for reading (missing, no permission), is a folder, or is not
//     a regular file (a FIFO, socket or device, refused before anything opens it). Nothing was
//     written.
inline constexpr int kConvertCannotOpen = -1;
// -2: ImageMagick reported an error (or a warning after the read): the file is not a picture it
//     can read, it is corrupt, or processing or encoding failed. Nothing was written.
inline constexpr int kConvertLibraryError = -2;
// -3: the EPS was made but could not be saved (disk full, folder not writable, ...). An earlier
//     output of the same name is left as it was and no temporary file stays behind.
inline constexpr int kConvertWriteFailed = -3;

// Converts the picture at `path` to `path` + ".EPS2": scaled to 595 pixels wide, gray when
// `grayscale` is nonzero, blurred slightly, JPEG-compressed at quality 75, placed 7 inches wide
// (at 85 pixels per inch). Returns one of the codes above; never throws. Thread-safe: each call
// works on its own image object.
int ConvertToEps2(const char* path, int grayscale);

// The same conversion, with what happened spelled out (see ConversionReport).
ConversionReport ConvertToEps2Detailed(const std::string& path, ColourMode mode);

// The same again, and a PDF copy of the EPS beside it, `path` + ".pdf": one page the size of the
// EPS's bounding box that shows the same picture from the same JPEG data. It is made before
// anything is saved and saved after the EPS, as safely.
ConversionReport ConvertToEps2AndPdf(const std::string& path, ColourMode mode);

// ConvertToEps2Detailed with the source read as `reading` asks. The conversions above stream
// JPEG photos through the scaling where that gives the same EPS; this one is for the comparisons
// that show it, and for benchmarks.
ConversionReport ConvertToEps2WithReading(const std::string& path, ColourMode mode,
                                          SourceReading reading);

}  // namespace vellumark
