// What the PDF copy (vellumark-convert --pdf) adds to a conversion: the whole conversion with
// and without it, and the copy's own steps (finding the JPEG data in the EPS and writing the PDF
// around it, then saving it), on a 4000 x 3000 photo.
//
//   pdf_bench [RUNS]     (default 5 timed runs after one warm-up; medians are printed)
#include <Magick++.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/convert/bench_fixtures.h"
#include "bench/convert/stopwatch.h"
#include "convert/convert_to_eps2.h"
#include "convert/pdf_copy.h"
#include "convert/safe_file_writer.h"

namespace {

using vellumark::ColourMode;
using vellumark::ConversionReport;
using vellumark::bench::Measure;
using vellumark::bench::Timing;

ConversionReport Check(const ConversionReport& report) {
  if (!report.written()) throw std::runtime_error(vellumark::ExplainFailure(report));
  return report;
}

std::string ReadFile(const std::string& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    throw std::runtime_error("cannot read " + path);
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string folder = vellumark::bench::FixtureFolder();
  const std::string photo = vellumark::bench::PhotoJpeg(folder);

  std::printf("photo 4000x3000 JPEG, median of %d runs, milliseconds (fastest in brackets)\n\n",
              runs);
  std::printf("%-7s %17s %17s %15s %12s %12s\n", "mode", "EPS alone", "EPS and PDF",
              "extra", "make PDF", "save PDF");
  for (ColourMode mode : {ColourMode::kGray, ColourMode::kColour}) {
    const Timing eps = Measure(runs, [&] { Check(vellumark::ConvertToEps2Detailed(photo, mode)); });
    const Timing both = Measure(runs, [&] { Check(vellumark::ConvertToEps2AndPdf(photo, mode)); });

    const ConversionReport report = Check(vellumark::ConvertToEps2Detailed(photo, mode));
    const std::string eps_bytes = ReadFile(report.output_path);
    vellumark::PdfCopy copy;
    const Timing make = Measure(runs * 10, [&] {
      copy = vellumark::MakePdfCopy(eps_bytes, report.width, report.height);
      if (!copy.ok) throw std::runtime_error(copy.error);
    });
    const Timing save = Measure(runs * 10, [&] {
      if (!vellumark::ReplaceFileContents(photo + ".bench.pdf", copy.bytes).ok) {
        throw std::runtime_error("cannot save the PDF");
      }
    });
    std::printf("%-7s %8.1f (%6.1f) %8.1f (%6.1f) %7.1f (%4.1f%%) %12.2f %12.2f\n",
                mode == ColourMode::kGray ? "gray" : "colour", eps.median_ms, eps.min_ms,
                both.median_ms, both.min_ms, both.median_ms - eps.median_ms,
                100 * (both.median_ms - eps.median_ms) / eps.median_ms, make.median_ms,
                save.median_ms);
  }
  return 0;
}
