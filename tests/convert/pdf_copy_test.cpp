// The PDF copy beside the EPS: one page the size of the bounding box that shows the same picture
// from the very same JPEG data; only when asked for; a failed save names the PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::ReadWholeFile;

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct PdfCase {
  const char* name;
  const char* file;
  ColourMode mode;
  Magick::ColorspaceType colour_space;  // of the source file
};

void PrintTo(const PdfCase& c, std::ostream* out) { *out << c.name; }

class PdfCopyOfEps : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PdfCopyOfEps, ShowsTheSamePictureOnAPageTheSizeOfTheBoundingBox) {
  const PdfCase& c = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / c.file;
  Magick::Image picture = testing::ColourfulPicture(200, 150);
  picture.colorSpace(c.colour_space);
  picture.write(source);

  const ConversionReport report = ConvertToEps2AndPdf(source, c.mode);
  ASSERT_TRUE(report.written()) << ExplainFailure(report);
  EXPECT_EQ(report.pdf_path, source + ".pdf");
  const std::string eps = ReadWholeFile(report.output_path);
  const std::string pdf = ReadWholeFile(report.pdf_path);
  const std::string jpeg = testing::JpegDataOf(eps);
  ASSERT_GT(jpeg.size(), 1000u);

  EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
  EXPECT_EQ(CountOf(pdf, "/Subtype /Image"), 1u);
  EXPECT_EQ(CountOf(pdf, jpeg), 1u) << "the EPS's JPEG data is in the PDF once, byte for byte";

  // At 72 dots per inch a pixel is a point: the page is the bounding box, and the picture sits
  // where the EPS draws it, in the same colours.
  const auto box = testing::BoundingBoxOf(eps);
  ASSERT_TRUE(box);
  const Magick::Image page = testing::RenderWithGhostscript(report.pdf_path, 72);
  const Magick::Image reference = testing::RenderEps(report.output_path, 72);
  ASSERT_EQ(page.columns(), static_cast<std::size_t>((*box)[2] - (*box)[0]));
  ASSERT_EQ(page.rows(), static_cast<std::size_t>((*box)[3] - (*box)[1]));
  ASSERT_EQ(page.columns(), reference.columns());
  ASSERT_EQ(page.rows(), reference.rows());
  EXPECT_GT(testing::Psnr(page, reference), 40.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PdfCopyOfEps,
    ::testing::Values(PdfCase{"colour", "picture.png", ColourMode::kColour, Magick::sRGBColorspace},
                      PdfCase{"gray", "picture.png", ColourMode::kGray, Magick::sRGBColorspace},
                      // The EPS keeps a CMYK source's inks, in inverted JPEG data.
                      PdfCase{"cmyk", "picture.jpg", ColourMode::kColour, Magick::CMYKColorspace}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfCopy, OnlyWhenAskedFor) {
  testing::TestFolder folder;
  const std::string source = folder / "photo.png";
  testing::ColourfulPicture(200, 150).write(source);

  ASSERT_EQ(ConvertToEps2(source.c_str(), 1), kConvertOk);
  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  ASSERT_TRUE(report.written());
  EXPECT_EQ(report.pdf_path, "");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"photo.png", "photo.png.EPS2"}));
}

TEST(PdfCopy, NameTakenByAFolderIsReportedAfterTheEpsIsSaved) {
  testing::TestFolder folder;
  const std::string source = folder / "photo.png";
  testing::ColourfulPicture(200, 150).write(source);
  ASSERT_EQ(mkdir((source + ".pdf").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((source + ".pdf/inside").c_str(), 0755), 0);

  const ConversionReport report =
      ConvertToEps2AndPdf(source, ColourMode::kGray);
  EXPECT_EQ(report.code, kConvertWriteFailed);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWriteFailed);
  EXPECT_EQ(ExplainFailure(report), "cannot write the output " + source + ".pdf: Is a directory");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"photo.png", "photo.png.EPS2", "photo.png.pdf"}));
  EXPECT_EQ(ReadWholeFile(source + ".EPS2").rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
}

}  // namespace
}  // namespace vellumark
