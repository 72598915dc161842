// SVG sources: drawn by librsvg at the width the EPS needs, whatever the file is called, as
// rsvg-convert draws them; a drawing that breaks a bound is refused with its reason, and no
// drawing brings a picture from outside its own folder into the EPS.
#include <gtest/gtest.h>

#include <string>

#include "convert/convert_to_eps2.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::FileExists;
using testing::Rgb;
using testing::WriteWholeFile;

// 400 x 300 with a gradient, a clipped circle and a transparent band at the bottom.
const std::string kDrawing = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#1040c0"/><stop offset="1" stop-color="#f0a020"/>
    </linearGradient>
    <clipPath id="half"><rect x="0" y="0" width="260" height="300"/></clipPath>
  </defs>
  <rect width="400" height="240" fill="url(#sky)"/>
  <circle cx="250" cy="120" r="90" fill="#20a040" clip-path="url(#half)"/>
</svg>
)svg";

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// The content decides: an SVG saved under a picture's name is drawn all the same.
TEST(DrawingSources, AreDrawnAsRsvgConvertDrawsThemWhateverTheirName) {
  for (const char* name : {"figure.svg", "figure.png"}) {
    SCOPED_TRACE(name);
    testing::TestFolder folder;
    const std::string source = folder / name;
    WriteWholeFile(source, kDrawing);

    const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
    ASSERT_TRUE(report.written()) << ExplainFailure(report);
    EXPECT_EQ(report.width, 595u);
    EXPECT_EQ(report.height, 446u);
    EXPECT_EQ(report.bounding_box.right - report.bounding_box.left, 504);

    // The reference: rsvg-convert at the same width, its transparent parts on white. It rounds
    // the height up (447); the EPS keeps the recipe's rounding of every picture (446).
    const std::string drawn = folder / "reference.png";
    WriteWholeFile(folder / "copy.svg", kDrawing);
    ASSERT_EQ(testing::RunProgram({"rsvg-convert", "-w", "595", "-o", drawn, folder / "copy.svg"})
                  .status,
              0);
    Magick::Image reference(drawn);
    reference.backgroundColor(Magick::Color("white"));
    reference.alphaChannel(MagickCore::RemoveAlphaChannel);
    ASSERT_EQ(reference.rows(), 447u);
    reference.resize(Magick::Geometry("595x446!"));
    const Magick::Image seen = testing::RenderEps(report.output_path, 85);
    ASSERT_EQ(seen.columns(), reference.columns());
    ASSERT_EQ(seen.rows(), reference.rows());
    EXPECT_GE(testing::Psnr(seen, reference), 30.0);
    EXPECT_TRUE(Near(testing::PixelAt(seen, 300, 420), Rgb{255, 255, 255}, 8))
        << "the transparent band is white";
  }
}

// Thousands of nested groups crashed the library's own renderer; here they are refused with the
// reason, also under a picture's name, and nothing is written.
TEST(DrawingSources, BeyondTheirBoundsAreRefusedWithTheReason) {
  testing::TestFolder folder;
  std::string deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
  for (int i = 0; i < 20000; ++i) deep += "<g>";
  deep += "<rect width=\"5\" height=\"5\"/>";
  for (int i = 0; i < 20000; ++i) deep += "</g>";
  deep += "</svg>";
  for (const char* name : {"deep.svg", "deep_as.png"}) {
    const std::string source = folder / name;
    WriteWholeFile(source, deep);
    const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kGray);
    EXPECT_EQ(report.outcome, ConversionOutcome::kDamaged) << name;
    EXPECT_EQ(report.code, kConvertLibraryError) << name;
    EXPECT_GT(ExplainResult(report).size(), std::string("damaged or unreadable picture: ").size())
        << name << ": " << ExplainResult(report);
    EXPECT_FALSE(FileExists(report.output_path)) << name;
  }
}

// A drawing that names a picture elsewhere (by its full path, or by climbing out of its folder)
// gets nothing of it; one beside it in its folder is drawn.
TEST(DrawingSources, TakeNoPictureFromOutsideTheirFolder) {
  testing::TestFolder outside;
  const std::string secret = outside / "secret.png";
  testing::SolidPicture(100, 100, {255, 0, 0}).write(secret);
  testing::TestFolder folder;
  testing::SolidPicture(100, 100, {0, 0, 255}).write(folder / "beside.png");
  const std::string relative_secret = "../" + outside.path().substr(outside.path().rfind('/') + 1) +
                                      "/secret.png";
  auto drawing = [](const std::string& href) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\">"
           "<image width=\"100\" height=\"100\" xlink:href=\"" + href + "\"/></svg>";
  };
  const struct {
    const char* name;
    std::string href;
    Rgb expected;
  } cases[] = {
      {"absolute.svg", secret, {255, 255, 255}},
      {"file_uri.svg", "file://" + secret, {255, 255, 255}},
      {"climbing.svg", relative_secret, {255, 255, 255}},
      {"remote.svg", "http://127.0.0.1:9/secret.png", {255, 255, 255}},
      {"beside.svg", "beside.png", {0, 0, 255}},
  };
  for (const auto& c : cases) {
    const std::string source = folder / c.name;
    WriteWholeFile(source, drawing(c.href));
    const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
    ASSERT_TRUE(report.written()) << c.name << ": " << ExplainFailure(report);
    const Magick::Image seen = testing::RenderEps(report.output_path, 20);
    const Rgb centre = testing::PixelAt(seen, seen.columns() / 2, seen.rows() / 2);
    EXPECT_TRUE(Near(centre, c.expected, 40))
        << c.name << ": " << int{centre.red} << "," << int{centre.green} << "," << int{centre.blue};
  }
}

}  // namespace
}  // namespace vellumark
