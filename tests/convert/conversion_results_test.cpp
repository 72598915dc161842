// Result codes and outcomes: what the conversion does with sources it cannot convert, and with
// the grayscale flag.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::ColourfulPicture;
using testing::FileExists;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A real PNG whose header claims 17000 pixels across (over the library's 16000-a-side limit),
// with the header's checksum made right so that only the size is wrong.
void SaveOversizedPng(const std::string& path) {
  Magick::Blob blob;
  Magick::Image picture = ColourfulPicture(20, 10);
  picture.magick("PNG");
  picture.write(&blob);
  std::string png(static_cast<const char*>(blob.data()), blob.length());
  const std::uint32_t width = 17000;
  for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
  const std::uint32_t crc = Crc32(png.substr(12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  WriteWholeFile(path, png);
}

std::string JpegBytes() {
  Magick::Blob blob;
  Magick::Image picture = ColourfulPicture(300, 200);
  picture.magick("JPEG");
  picture.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

struct FailureCase {
  const char* name;
  const char* file;
  std::function<void(const std::string& path)> make;
  int code;
  ConversionOutcome outcome;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailureCases[] = {
    {"missing_file", "missing.png", [](const std::string&) {}, -1, ConversionOutcome::kMissing},
    {"name_too_long_to_open", nullptr, [](const std::string&) {}, -1,
     ConversionOutcome::kUnreadable},
    {"folder", "pictures.png", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
     -1, ConversionOutcome::kIsFolder},
    {"text_file", "notes.png", [](const std::string& p) { WriteWholeFile(p, "hello, world\n"); },
     -2, ConversionOutcome::kNotAPicture},
    {"jpeg_with_scrambled_data", "scrambled.jpg",
     [](const std::string& p) {
       std::string jpeg = JpegBytes();
       for (std::size_t i = 200; i < jpeg.size(); ++i) jpeg[i] = static_cast<char>(i * 7919 % 251);
       WriteWholeFile(p, jpeg);
     },
     -2, ConversionOutcome::kNotAPicture},
    {"png_cut_short_before_its_pixels", "cut.png",
     [](const std::string& p) {
       Magick::Blob blob;
       Magick::Image picture = ColourfulPicture(300, 200);
       picture.magick("PNG");
       picture.write(&blob);
       WriteWholeFile(p, std::string(static_cast<const char*>(blob.data()), 100));
     },
     0, ConversionOutcome::kNoPicture},
    {"png_over_the_size_limit", "wide.png", SaveOversizedPng, 0, ConversionOutcome::kTooLarge},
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
  EXPECT_FALSE(ExplainFailure(report).empty());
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

TEST(ConversionResults, NullPathCannotBeOpened) { EXPECT_EQ(ConvertToEps2(nullptr, 0), -1); }

TEST(ConversionResults, ReadWarningKeepsThePixelsAndIsReported) {
  testing::TestFolder folder;
  const std::string source = folder / "truncated.jpg";
  const std::string jpeg = JpegBytes();
  WriteWholeFile(source, jpeg.substr(0, jpeg.size() / 2));

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  EXPECT_EQ(report.code, 0);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWritten);
  EXPECT_NE(report.warning.find("Premature end of JPEG file"), std::string::npos)
      << report.warning;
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
