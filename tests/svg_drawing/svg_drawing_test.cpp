// Drawings at the size asked, pixel for pixel as rsvg-convert -w draws them, whichever way the
// document gives its own size.
#include <gtest/gtest.h>

#include <string>

#include "convert/svg_drawing.h"
#include "tests/convert/test_folder.h"
#include "tests/svg_drawing/svg_test_files.h"

namespace vellumark::testing {
namespace {

// Gradients (one fading to nothing), a clip path, a half-transparent dashed stroke, and rounded
// corners left transparent.
std::string Landscape(const std::string& size_attributes) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size_attributes + R"svg(>
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1d3b8f"/>
      <stop offset="1" stop-color="#f2a65a" stop-opacity="0.6"/>
    </linearGradient>
    <radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#fff6b0"/>
      <stop offset="1" stop-color="#ff8c00" stop-opacity="0"/>
    </radialGradient>
    <clipPath id="hills"><path d="M0 200 Q100 120 200 190 T400 170 V260 H0 Z"/></clipPath>
  </defs>
  <rect width="400" height="260" rx="40" fill="url(#sky)"/>
  <circle cx="300" cy="80" r="60" fill="url(#sun)"/>
  <g clip-path="url(#hills)">
    <rect width="400" height="260" fill="#2e6b30" opacity="0.8"/>
    <circle cx="120" cy="230" r="50" fill="#4a9a4d"/>
  </g>
  <path d="M20 250 L380 30" stroke="#000" stroke-width="3" stroke-opacity="0.5"
        stroke-dasharray="10 5"/>
</svg>
)svg";
}

struct SizeCase {
  const char* name;
  std::string size_attributes;
};

TEST(SvgDrawing, MatchesRsvgConvertAtTheConvertersAndAThumbnailsWidth) {
  const SizeCase cases[] = {
      {"fractional pixels and a view box", R"(width="200.5" height="130.3" viewBox="0 0 400 260")"},
      {"view box only", R"(viewBox="0 0 400 260")"},
      {"millimetres", R"(width="120mm" height="78mm" viewBox="0 0 400 260")"},
      {"percentages and a view box", R"(width="100%" height="100%" viewBox="0 0 400 260")"},
      {"a width and a percentage", R"(width="300" height="100%" viewBox="0 0 400 260")"},
      {"no size at all: the extent of what it draws", ""},
  };
  TestFolder folder;
  for (const SizeCase& c : cases) {
    for (const bool compressed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ""));
      const std::string path = folder / (compressed ? "landscape.svgz" : "landscape.svg");
      const std::string text = Landscape(c.size_attributes);
      WriteWholeFile(path, compressed ? Gzipped(text) : text);
      const SvgDocument document = LoadSvgFile(path);
      for (const std::size_t width : {595, 128}) {
        const std::size_t height = SvgHeightForWidth(document.natural_size(), width);
        EXPECT_TRUE(DrawnAlike(document.Draw(width, height), RsvgConvert(path, width), 0))
            << width << " pixels wide";
      }
    }
  }
}

TEST(SvgDrawing, NaturalSizeIsTheDocumentsOwn) {
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", Landscape(R"(width="2in" height="1.5in")"));
  const SvgSize size = LoadSvgFile(folder / "a.svg").natural_size();
  EXPECT_DOUBLE_EQ(size.width, 192);
  EXPECT_DOUBLE_EQ(size.height, 144);
  // rsvg-convert rounds the height up: 130.3 / 200.5 of 595 is 386.7.
  EXPECT_EQ(SvgHeightForWidth(SvgSize{200.5, 130.3}, 595), 387u);
  EXPECT_EQ(SvgHeightForWidth(SvgSize{3000, 1}, 595), 1u);
}

TEST(SvgDrawing, StretchesToASizeOfOtherProportions) {
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
    <rect width="20" height="10" fill="#ff0000"/><rect x="20" width="20" height="10" fill="#0000ff"/>
  </svg>)");
  const SvgPicture picture = LoadSvgFile(folder / "a.svg").Draw(10, 100);
  ASSERT_EQ(picture.width, 10u);
  ASSERT_EQ(picture.height, 100u);
  EXPECT_EQ(CountColour(picture, 255, 0, 0), 500u);
  EXPECT_EQ(CountColour(picture, 0, 0, 255), 500u);
}

TEST(SvgDrawing, RefusesSizesItCannotDraw) {
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", Landscape(R"(viewBox="0 0 400 260")"));
  const SvgDocument document = LoadSvgFile(folder / "a.svg");
  EXPECT_THROW(document.Draw(0, 10), SvgError);
  try {
    document.Draw(595, 40000);
    ADD_FAILURE() << "drew 40000 pixels high";
  } catch (const SvgError& error) {
    EXPECT_NE(std::string(error.what()).find("32767 pixels a side"), std::string::npos)
        << error.what();
  }
  EXPECT_THROW(document.Draw(20000, 20000), SvgError);
}

}  // namespace
}  // namespace vellumark::testing
