#include "convert/cli_text.h"

#include <Magick++.h>

#include "convert/eps_header.h"

#ifndef VELLUMARK_VERSION
#define VELLUMARK_VERSION "unknown"
#endif

namespace vellumark {

namespace {

// A name or message with a newline would otherwise break the one-line-per-file output.
std::string Printable(const std::string& name) { return TitleText(name); }

}  // namespace

std::string CliHelpText() {
  return std::string("Usage: ") + kCliName + " [--gray|--color] [--pdf] [-j N] FILE...\n" +
         "Convert raster pictures (BMP, JPEG, PNG, TIFF, anything ImageMagick reads) to\n"
         "Encapsulated PostScript Level 2. Each FILE gives FILE.EPS2 beside it, replacing an\n"
         "earlier one: 595 pixels wide, placed 7 inches (504 points) wide, JPEG-compressed at\n"
         "quality 75.\n"
         "\n"
         "  --gray          grayscale output (the default)\n"
         "  --color         keep the colours\n"
         "  --pdf           also write FILE.pdf, the same picture as a one-page PDF the size of\n"
         "                  the EPS, for pdfLaTeX, LuaLaTeX and XeLaTeX\n"
         "  -j, --jobs=N    convert N files at a time (default: one per processor core)\n"
         "  -h, --help      show this help and exit\n"
         "      --version   show the version and exit\n"
         "\n"
         "Each converted file gets one line: the output, its size in pixels and its bounding\n"
         "box in points. Errors go to standard error. Exit status: 0 when every file\n"
         "converted, 1 when any failed (the others are still converted), 2 for a usage error.\n";
}

std::string CliVersionText() {
  return std::string(kCliName) + " (Vellumark) " + VELLUMARK_VERSION + "\n" +
         MagickCore::GetMagickVersion(nullptr) + "\n";
}

std::string CliUsageErrorText(const std::string& error) {
  return std::string(kCliName) + ": " + error + "\nTry '" + kCliName +
         " --help' for more information.\n";
}

std::string CliResultLine(const ConversionReport& report) {
  const BoundingBox& box = report.bounding_box;
  const std::string notes = ExplainResult(report);
  return Printable(report.output_path + ": " + std::to_string(report.width) + " x " +
                   std::to_string(report.height) + " pixels, bounding box " +
                   std::to_string(box.left) + " " + std::to_string(box.bottom) + " " +
                   std::to_string(box.right) + " " + std::to_string(box.top) + " points" +
                   (notes.empty() ? "" : " (" + notes + ")")) +
         "\n";
}

std::string CliPdfResultLine(const ConversionReport& report) {
  const BoundingBox& box = report.bounding_box;
  return Printable(report.pdf_path) + ": " + std::to_string(report.width) + " x " +
         std::to_string(report.height) + " pixels, page " + std::to_string(box.right - box.left) +
         " x " + std::to_string(box.top - box.bottom) + " points\n";
}

std::string CliFailureLine(const std::string& source, const ConversionReport& report) {
  return Printable(std::string(kCliName) + ": " + source + ": " + ExplainResult(report)) + "\n";
}

std::string CliInterruptedText(std::size_t converted, std::size_t total) {
  return std::string(kCliName) + ": interrupted: " + std::to_string(converted) + " of " +
         std::to_string(total) + (total == 1 ? " file" : " files") + " converted\n";
}

}  // namespace vellumark
