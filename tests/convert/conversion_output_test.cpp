// What the written EPS holds: the recipe's result as ImageMagick's own command makes it, a
// rendering close to the source, white where the source was transparent, the output name and
// header whatever the source's name, a clean replacement of an earlier output, no label printed,
// and linear light as a viewer shows it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "convert/convert_to_eps2.h"
#include "convert/eps_header.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/jpeg_kinds.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::ColourfulPicture;
using testing::FileExists;
using testing::ReadWholeFile;
using testing::RenderEps;
using testing::Rgb;

// 504 points at 85 dots per inch are the 595 pixels written.
constexpr double kPixelDpi = 85;

std::string ConvertOrFail(const std::string& source, ColourMode mode) {
  const ConversionReport report = ConvertToEps2Detailed(source, mode);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWritten) << ExplainFailure(report);
  return report.output_path;
}

// ImageMagick's command line running the same recipe, the picture turned upright first; it gives
// the same file, title and date aside. (The command's -page would also move the picture, so it
// is left out there.) A source with its resolution per centimetre is placed per inch, as ours is.
std::string ConvertWithImageMagick(const std::string& source, ColourMode mode,
                                   const std::string& output) {
  std::vector<std::string> argv{"convert", source, "-auto-orient"};
  if (Magick::Image(source).resolutionUnits() == Magick::PixelsPerCentimeterResolution) {
    argv.insert(argv.end(), {"-units", "PixelsPerInch"});
  }
  argv.insert(argv.end(), {"-density", "85x85", "-scale", "595"});
  if (mode == ColourMode::kGray) argv.insert(argv.end(), {"-quantize", "Gray", "-colors", "256"});
  argv.insert(argv.end(), {"-blur", "0.35x0.35", "-compress", "jpeg", "-quality", "75",
                           "eps2:" + output});
  const testing::ProgramResult result = testing::RunProgram(argv);
  EXPECT_EQ(result.status, 0) << result.err;
  return ReadWholeFile(output);
}

class RecipeMatchesImageMagick
    : public ::testing::TestWithParam<std::tuple<const char*, ColourMode>> {};

TEST_P(RecipeMatchesImageMagick, ByteForByteApartFromTitleAndDate) {
  const auto [file, mode] = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / file;
  Magick::Image picture = ColourfulPicture(400, 300);
  if (std::string(file).find("percm") != std::string::npos) {
    picture.resolutionUnits(Magick::PixelsPerCentimeterResolution);
    picture.density(Magick::Geometry("40x40"));
  }
  if (std::string(file).find("turned") != std::string::npos) {
    // A camera's portrait photo: stored on its side, tagged to be turned a quarter clockwise.
    testing::WriteWholeFile(source,
                            testing::WithExifOrientation(testing::EncodedBytes(picture, "JPEG"), 6));
  } else {
    picture.write(source);
  }

  const std::string ours = ReadWholeFile(ConvertOrFail(source, mode));
  const std::string theirs = ConvertWithImageMagick(source, mode, folder / "reference.eps");
  ASSERT_FALSE(theirs.empty());
  EXPECT_TRUE(testing::WithoutTitleAndDate(ours) == testing::WithoutTitleAndDate(theirs));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RecipeMatchesImageMagick,
    ::testing::Combine(::testing::Values("picture.png", "picture.jpg", "percm.png", "turned.jpg"),
                       ::testing::Values(ColourMode::kGray, ColourMode::kColour)),
    [](const auto& info) {
      std::string name = std::get<0>(info.param);
      name[name.find('.')] = '_';
      return name + (std::get<1>(info.param) == ColourMode::kGray ? "_gray" : "_colour");
    });

TEST(ConversionOutput, DeclaresLevel2AndJpegCompressedData) {
  testing::TestFolder folder;
  const std::string source = folder / "level.png";
  ColourfulPicture(200, 150).write(source);
  const std::string eps = ReadWholeFile(ConvertOrFail(source, ColourMode::kColour));

  const auto header = testing::HeaderLines(eps);
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header.front(), "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_NE(std::find(header.begin(), header.end(), "%%LanguageLevel: 2"), header.end());
  EXPECT_NE(eps.find("/DCTDecode filter"), std::string::npos);
}

TEST(ConversionOutput, GrayRendersGrayAndColourRendersCloseToTheSource) {
  testing::TestFolder folder;
  const std::string source = folder / "colours.png";
  Magick::Image picture = ColourfulPicture(400, 300);
  picture.write(source);
  Magick::Image expected = picture;
  expected.resize(Magick::Geometry("595x446!"));

  const Magick::Image colour = RenderEps(ConvertOrFail(source, ColourMode::kColour), kPixelDpi);
  EXPECT_GE(testing::Psnr(colour, expected), 30.0);

  const Magick::Image gray = RenderEps(ConvertOrFail(source, ColourMode::kGray), kPixelDpi);
  for (std::size_t y = 0; y < gray.rows(); y += 7) {
    for (std::size_t x = 0; x < gray.columns(); x += 7) {
      const Rgb p = testing::PixelAt(gray, x, y);
      ASSERT_TRUE(p.red == p.green && p.green == p.blue) << "at " << x << "," << y;
    }
  }
  Magick::Image expected_gray = expected;
  expected_gray.type(Magick::GrayscaleType);
  EXPECT_GE(testing::Psnr(gray, expected_gray), 30.0);
}

// Print pictures (CMYK) come out in the colours an image viewer shows them in: through their
// own colour profile when they carry one, else by the usual rule; gray is the gray of those
// colours.
TEST(ConversionOutput, PrintColoursRenderAsAViewerShowsThem) {
  const std::string profiles = "/usr/share/color/icc/ghostscript/";
  if (!FileExists(profiles + "default_cmyk.icc") || !FileExists(profiles + "srgb.icc")) {
    GTEST_SKIP() << "Ghostscript's colour profiles are not installed";
  }
  const std::string cmyk_bytes = testing::ReadWholeFile(profiles + "default_cmyk.icc");
  const Magick::Blob cmyk_profile(cmyk_bytes.data(), cmyk_bytes.size());
  const std::string srgb_bytes = testing::ReadWholeFile(profiles + "srgb.icc");
  const Magick::Blob srgb_profile(srgb_bytes.data(), srgb_bytes.size());
  for (const bool with_profile : {true, false}) {
    SCOPED_TRACE(with_profile ? "with a profile" : "without a profile");
    testing::TestFolder folder;
    const std::string source = folder / "print.jpg";
    Magick::Image print = ColourfulPicture(400, 300);
    if (with_profile) {
      print.profile("ICC", srgb_profile);
      print.profile("ICC", cmyk_profile);
    } else {
      print.colorSpace(Magick::CMYKColorspace);
    }
    print.quality(95);
    print.write(source);
    ASSERT_EQ(Magick::Image(source).colorSpace(), Magick::CMYKColorspace);

    // What a colour-managed viewer shows: the file's colours through its profile into sRGB.
    Magick::Image shown(source);
    if (with_profile) {
      shown.profile("ICC", srgb_profile);
    } else {
      shown.colorSpace(Magick::sRGBColorspace);
    }
    shown.resize(Magick::Geometry("595x446!"));
    const Magick::Image colour = RenderEps(ConvertOrFail(source, ColourMode::kColour), kPixelDpi);
    // 45 dB and more (measured); the perceptual intent instead of the library's relative
    // colorimetric one gives 32.
    EXPECT_GE(testing::Psnr(colour, shown), 40.0);

    Magick::Image shown_gray = shown;
    shown_gray.type(Magick::GrayscaleType);
    const Magick::Image gray = RenderEps(ConvertOrFail(source, ColourMode::kGray), kPixelDpi);
    EXPECT_GE(testing::Psnr(gray, shown_gray), 40.0);
  }
}

// An icon file holds one picture at several sizes; the largest is the picture, and its sizes
// are no pages.
TEST(ConversionOutput, IconsGiveTheirLargestPicture) {
  testing::TestFolder folder;
  const std::string source = folder / "app.ico";
  std::vector<Magick::Image> sizes = {testing::SolidPicture(16, 16, {255, 0, 0}),
                                      testing::SolidPicture(48, 48, {0, 0, 255}),
                                      testing::SolidPicture(32, 32, {0, 255, 0})};
  Magick::writeImages(sizes.begin(), sizes.end(), source);

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  ASSERT_TRUE(report.written()) << ExplainFailure(report);
  EXPECT_EQ(ExplainResult(report), "");
  const Magick::Image seen = RenderEps(report.output_path, 20);
  const Rgb centre = testing::PixelAt(seen, seen.columns() / 2, seen.rows() / 2);
  EXPECT_TRUE(centre.blue > 200 && centre.red < 60 && centre.green < 60)
      << int{centre.red} << "," << int{centre.green} << "," << int{centre.blue};
}

TEST(ConversionOutput, TransparentPartsRenderWhite) {
  testing::TestFolder folder;
  const std::string source = folder / "logo.png";
  // Transparent black all round a red square: without flattening, the box would render black.
  Magick::Image logo(Magick::Geometry(200, 150), Magick::Color("rgba(0,0,0,0)"));
  logo.matte(true);
  logo.fillColor(Magick::Color("red"));
  logo.draw(Magick::DrawableRectangle(60, 40, 140, 110));
  logo.write(source);

  const Magick::Image render = RenderEps(ConvertOrFail(source, ColourMode::kColour), kPixelDpi);
  for (auto [x, y] : {std::pair{5, 5}, {590, 5}, {5, 440}, {590, 440}}) {
    const Rgb p = testing::PixelAt(render, x, y);
    EXPECT_TRUE(p.red > 245 && p.green > 245 && p.blue > 245)
        << "at " << x << "," << y << ": " << int(p.red) << " " << int(p.green) << " " << int(p.blue);
  }
  const Rgb centre = testing::PixelAt(render, 297, 223);
  EXPECT_TRUE(centre.red > 200 && centre.green < 60 && centre.blue < 60);
}

// A label (a TIFF page name, a PNG text chunk "label") would be printed above the picture.
class LabelledSources : public ::testing::TestWithParam<const char*> {};

TEST_P(LabelledSources, GiveThePictureAloneAsWithoutTheLabel) {
  testing::TestFolder folder;
  const std::string extension = GetParam();
  const std::string labelled = folder / ("labelled." + extension);
  const std::string plain = folder / ("plain." + extension);
  Magick::Image picture = ColourfulPicture(200, 150);
  picture.write(plain);
  picture.label("0 th. IFD");
  picture.write(labelled);
  ASSERT_EQ(Magick::Image(labelled).label(), "0 th. IFD") << "the fixture must carry its label";

  const std::string with_label = ReadWholeFile(ConvertOrFail(labelled, ColourMode::kColour));
  const std::string without = ReadWholeFile(ConvertOrFail(plain, ColourMode::kColour));
  EXPECT_EQ(testing::BoundingBoxOf(with_label), (std::array<int, 4>{0, 0, 504, 378}));
  EXPECT_TRUE(testing::WithoutTitleAndDate(with_label) == testing::WithoutTitleAndDate(without));
  EXPECT_EQ(testing::Psnr(RenderEps(labelled + ".EPS2", kPixelDpi),
                          RenderEps(plain + ".EPS2", kPixelDpi)),
            INFINITY);
}

INSTANTIATE_TEST_SUITE_P(Formats, LabelledSources, ::testing::Values("tif", "png"));

// A PNG with gamma 1.0 stores linear light; a colour-managed viewer shows its middle value 128
// as 187 (0.5 light, encoded for the display).
class LinearLightSources : public ::testing::TestWithParam<const char*> {};

TEST_P(LinearLightSources, LookTheSameInGrayAndColourAsAViewerShowsThem) {
  testing::TestFolder folder;
  const std::string source = folder / "ramp.png";
  Magick::Image ramp = testing::MakePicture(256, 8, [](std::size_t x, std::size_t) {
    const auto v = static_cast<unsigned char>(x);
    return Rgb{v, v, v};
  });
  ramp.defineValue("png", "exclude-chunks", "all");
  ramp.defineValue("png", "color-type", GetParam());
  const std::string gamma_one{"\x00\x01\x86\xA0", 4};  // 100000: gamma 1.0
  testing::WriteWholeFile(
      source, testing::WithPngChunk(testing::EncodedBytes(ramp, "PNG"), "gAMA", gamma_one));

  const Magick::Image gray = RenderEps(ConvertOrFail(source, ColourMode::kGray), kPixelDpi);
  const Magick::Image colour = RenderEps(ConvertOrFail(source, ColourMode::kColour), kPixelDpi);
  // Column 128 of 256 is at 297.5 of 595; the JPEG data allows a step or two.
  const Rgb middle_gray = testing::PixelAt(gray, 298, 10);
  const Rgb middle_colour = testing::PixelAt(colour, 298, 10);
  EXPECT_NEAR(middle_gray.red, 187, 2);
  EXPECT_NEAR(middle_colour.red, 187, 2);
  for (std::size_t x = 5; x < 595; x += 30) {
    EXPECT_NEAR(testing::PixelAt(gray, x, 10).red, testing::PixelAt(colour, x, 10).red, 3)
        << "at " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, LinearLightSources,
                         ::testing::Values("0", "2"),  // gray, truecolour
                         [](const auto& info) {
                           return std::string(info.param) == "0" ? "gray" : "truecolour";
                         });

TEST(ConversionOutput, SecondConversionReplacesTheFirstWithOrdinaryPermissions) {
  testing::TestFolder folder;
  const std::string source = folder / "again.png";
  const std::string output = source + ".EPS2";
  testing::SolidPicture(200, 150, {255, 0, 0}).write(source);
  ConvertOrFail(source, ColourMode::kColour);
  ASSERT_EQ(chmod(output.c_str(), 0600), 0);

  testing::SolidPicture(200, 150, {0, 0, 255}).write(source);
  const mode_t old_umask = umask(027);
  ConvertOrFail(source, ColourMode::kColour);
  umask(old_umask);

  const Rgb p = testing::PixelAt(RenderEps(output, kPixelDpi), 100, 100);
  EXPECT_TRUE(p.blue > 200 && p.red < 60) << "the second picture must replace the first";
  struct stat info {};
  ASSERT_EQ(stat(output.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "0666 less the umask";
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"again.png", "again.png.EPS2"}));
}

// Names a shell, the library or a DSC reader could take for something else.
class OutputNames : public ::testing::TestWithParam<const char*> {};

TEST_P(OutputNames, GiveExactlyTheirOwnOutputAndAnIntactHeader) {
  const std::string name = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / name;
  testing::SolidPicture(200, 150, {0, 128, 0}).write(folder / "plain.png");
  std::rename((folder / "plain.png").c_str(), source.c_str());

  ConvertOrFail(source, ColourMode::kColour);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{name, name + ".EPS2"}));

  const auto header = testing::HeaderLines(ReadWholeFile(source + ".EPS2"));
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header.back(), "%%EndComments");
  for (const std::string& line : header) EXPECT_EQ(line.rfind("%", 0), 0u) << line;
  const std::string title = "%%Title: (" + TitleText(source + ".EPS2") + ")";
  EXPECT_NE(std::find(header.begin(), header.end(), title), header.end());
  EXPECT_EQ(title.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputNames,
                         ::testing::Values("scan%d.png", "a%%b.png", "with space.png",
                                           "bracket[1].png", "new\nline.png",
                                           "new\n%%EOF\nshowpage.png", "ünïcödé.png",
                                           "paren(s.png"));

}  // namespace
}  // namespace vellumark
