#include "tests/convert/streamed_identity.h"

#include <Magick++.h>

#include <cstdio>

#include "convert/eps2_recipe.h"
#include "convert/magick_setup.h"
#include "convert/streamed_jpeg.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"

namespace vellumark::testing {

namespace {

struct Result {
  ConversionReport report;
  std::string eps;  // without title and date
};

Result ConvertWith(const std::string& path, ColourMode mode, SourceReading reading) {
  Result result{ConvertToEps2WithReading(path, mode, reading), ""};
  if (FileExists(result.report.output_path)) {
    result.eps = WithoutTitleAndDate(ReadWholeFile(result.report.output_path));
    std::remove(result.report.output_path.c_str());
  }
  return result;
}

std::string Describe(const ConversionReport& report) {
  return "outcome " + std::to_string(static_cast<int>(report.outcome)) + ", code " +
         std::to_string(report.code) + ", " + std::to_string(report.pages) + " pages, " +
         std::to_string(report.width) + " x " +
         std::to_string(report.height) + ", box " + std::to_string(report.bounding_box.right) +
         " x " + std::to_string(report.bounding_box.top) + ", warning \"" + report.warning +
         "\", detail \"" + report.detail + "\"";
}

}  // namespace

bool TakesStreamedRead(const std::string& path) {
  EnsureMagickInitialised();
  Magick::Image image;
  return ReadStreamedJpeg(image, SourceFile::Open(path), Eps2ScaleGeometry()).has_value();
}

std::string CompareReadings(const std::string& path, ColourMode mode) {
  const Result whole = ConvertWith(path, mode, SourceReading::kWhole);
  const Result streamed = ConvertWith(path, mode, SourceReading::kStreamedWhereExact);
  const std::string whole_report = Describe(whole.report);
  const std::string streamed_report = Describe(streamed.report);
  if (whole_report != streamed_report) {
    return "reports differ: whole read " + whole_report + "; streamed " + streamed_report;
  }
  if (whole.eps != streamed.eps) {
    std::size_t at = 0;
    while (at < whole.eps.size() && at < streamed.eps.size() && whole.eps[at] == streamed.eps[at]) {
      ++at;
    }
    return "the EPS files differ from byte " + std::to_string(at) + " (sizes " +
           std::to_string(whole.eps.size()) + " and " + std::to_string(streamed.eps.size()) + ")";
  }
  return "";
}

}  // namespace vellumark::testing
