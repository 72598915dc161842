// Result codes and outcomes: what the conversion does with sources it cannot convert or that are
// no pictures, what it tells people about them, and the grayscale flag.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"
#include "tests/support/special_files.h"

namespace vellumark {
namespace {

using testing::ColourfulPicture;
using testing::Crc32;
using testing::EncodedBytes;
using testing::FileExists;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

std::string PngBytes() { return EncodedBytes(ColourfulPicture(300, 200), "PNG"); }
std::string JpegBytes() { return EncodedBytes(ColourfulPicture(300, 200), "JPEG"); }

// A real PNG whose header claims 17000 pixels across (over the library's 16000-a-side limit),
// with the header's checksum made right (`fix_checksum`) so that only the size is wrong, or left
// wrong so that the size is damage.
std::string OversizedPng(bool fix_checksum) {
  std::string png = EncodedBytes(ColourfulPicture(20, 10), "PNG");
  const std::uint32_t width = 17000;
  for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
  const std::uint32_t crc = Crc32(png.substr(12, 17));
  if (fix_checksum) {
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  }
  return png;
}

// A byte in the middle of the first picture data chunk flipped.
std::string PngWithBadDataChecksum() {
  std::string png = PngBytes();
  png[png.find("IDAT") + 60] ^= 0x5A;
  return png;
}

std::function<void(const std::string&)> Writes(std::function<std::string()> bytes) {
  return [bytes](const std::string& path) { WriteWholeFile(path, bytes()); };
}

struct FailureCase {
  const char* name;
  const char* file;
  std::function<void(const std::string& path)> make;
  int code;
  ConversionOutcome outcome;
  const char* words;  // how ExplainResult begins
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailureCases[] = {
    {"missing_file", "missing.png", [](const std::string&) {}, -1, ConversionOutcome::kMissing,
     "does not exist"},
    {"name_too_long_to_open", nullptr, [](const std::string&) {}, -1,
     ConversionOutcome::kUnreadable, "cannot be read: File name too long"},
    {"folder", "pictures.png", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
     -1, ConversionOutcome::kIsFolder, "is a folder"},
    {"text_file", "notes.png", Writes([] { return std::string("hello, world\n"); }), -2,
     ConversionOutcome::kDamaged, "damaged or unreadable picture: improper image header"},
    {"jpeg_with_scrambled_data", "scrambled.jpg",
     Writes([] {
       std::string jpeg = JpegBytes();
       for (std::size_t i = 200; i < jpeg.size(); ++i) jpeg[i] = static_cast<char>(i * 7919 % 251);
       return jpeg;
     }),
     -2, ConversionOutcome::kDamaged, "damaged or unreadable picture: "},
    {"png_cut_short_before_its_pixels", "cut.png", Writes([] { return PngBytes().substr(0, 100); }),
     0, ConversionOutcome::kDamaged, "damaged or unreadable picture: the file ends early"},
    {"png_with_a_bad_checksum", "flipped.png", Writes(PngWithBadDataChecksum), 0,
     ConversionOutcome::kDamaged,
     "damaged or unreadable picture: the IDAT chunk fails its checksum"},
    {"png_over_the_size_limit", "wide.png", Writes([] { return OversizedPng(true); }), 0,
     ConversionOutcome::kTooLarge, "too large: 17000 x 10 pixels"},
    {"png_whose_size_is_damaged", "garbled.png", Writes([] { return OversizedPng(false); }), 0,
     ConversionOutcome::kDamaged,
     "damaged or unreadable picture: the IHDR chunk fails its checksum"},
    // The library "reads" these into a blank picture.
    {"colour_profile", "printer.icc", Writes([] { return std::string(600, '\x11'); }), 0,
     ConversionOutcome::kNoPicture, "no picture in this file: ICC Color Profile"},
    {"xmp_metadata", "photo.xmp",
     Writes([] { return std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>\n"); }), 0,
     ConversionOutcome::kNoPicture, "no picture in this file"},
    {"empty_file", "empty.png", Writes([] { return std::string(); }), 0,
     ConversionOutcome::kNoPicture, "no picture in this file: the file is empty"},
    // Read by name, this would go to Ghostscript, which the library's policy otherwise keeps away.
    {"postscript_named_as_illustration", "drawing.ai",
     Writes([] { return std::string("/Helvetica findfont 40 scalefont setfont 9 9 moveto (x) show showpage\n"); }),
     -2, ConversionOutcome::kNotAPicture,
     "not a picture ImageMagick can read: PostScript and PDF are not read, for safety"},
};

class ConversionFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConversionFailures, ReturnTheirCodeAndWriteNothing) {
  const FailureCase& c = GetParam();
  testing::TestFolder folder;
  // No file of the name can exist; opening it fails with "File name too long".
  const std::string source = folder / (c.file != nullptr ? c.file : std::string(300, 'n') + ".png");
  c.make(source);
  const auto before = folder.Names();

  EXPECT_EQ(ConvertToEps2(source.c_str(), 1), c.code);
  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  EXPECT_EQ(report.code, c.code);
  EXPECT_EQ(report.outcome, c.outcome) << ExplainFailure(report);
  EXPECT_FALSE(report.written());
  EXPECT_EQ(ExplainResult(report).rfind(c.words, 0), 0u) << ExplainResult(report);
  EXPECT_EQ(folder.Names(), before) << "nothing may be written";
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionResults, UnreadableSourceCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TestFolder folder;
  const std::string source = folder / "locked.png";
  ColourfulPicture(20, 10).write(source);
  ASSERT_EQ(chmod(source.c_str(), 0), 0);

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kGray);
  EXPECT_EQ(report.code, -1);
  EXPECT_EQ(report.outcome, ConversionOutcome::kUnreadable);
  EXPECT_EQ(ExplainFailure(report), "cannot be read: Permission denied");
  EXPECT_FALSE(FileExists(report.output_path));
}

TEST(ConversionResults, FifosSocketsAndDevicesCannotBeOpenedAndAreNeverOpened) {
  const testsupport::SpecialFiles special;
  testsupport::FifoReaderWatch watch(special.fifo());
  for (const testsupport::SpecialFile& file : special.all()) {
    EXPECT_EQ(ConvertToEps2(file.path.c_str(), 1), -1) << file.what;
    const ConversionReport report = ConvertToEps2Detailed(file.path, ColourMode::kColour);
    EXPECT_EQ(report.outcome, ConversionOutcome::kNotRegular) << file.what;
    EXPECT_EQ(ExplainFailure(report), "cannot be opened: not a regular file") << file.what;
    EXPECT_FALSE(FileExists(report.output_path)) << file.what;
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
}

TEST(ConversionResults, NullPathCannotBeOpened) { EXPECT_EQ(ConvertToEps2(nullptr, 0), -1); }

TEST(ConversionResults, DamagedPictureThatLoadsIsWrittenAndSaysSo) {
  testing::TestFolder folder;
  const std::string source = folder / "truncated.jpg";
  const std::string jpeg = JpegBytes();
  WriteWholeFile(source, jpeg.substr(0, jpeg.size() / 2));

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  EXPECT_EQ(report.code, 0);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWritten);
  EXPECT_EQ(ExplainResult(report),
            "damaged picture, converted as far as it could be read: Premature end of JPEG file");
  EXPECT_TRUE(FileExists(source + ".EPS2"));
}

TEST(ConversionResults, AnyNonzeroGrayscaleFlagMeansGray) {
  testing::TestFolder folder;
  const std::string source = folder / "flags.png";
  ColourfulPicture(200, 150).write(source);
  auto convert = [&](int grayscale) {
    EXPECT_EQ(ConvertToEps2(source.c_str(), grayscale), 0);
    return testing::WithoutTitleAndDate(ReadWholeFile(source + ".EPS2"));
  };

  const std::string gray = convert(1);
  EXPECT_EQ(convert(2), gray);
  EXPECT_EQ(convert(-1), gray);
  EXPECT_NE(convert(0), gray);
}

}  // namespace
}  // namespace vellumark
