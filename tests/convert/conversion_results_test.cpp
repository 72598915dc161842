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

// A JPEG whose frame header declares samples of `bits` bits.
std::string WithJpegPrecision(std::string jpeg, int bits) {
  jpeg[jpeg.find("\xFF\xC0") + 4] = static_cast<char>(bits);
  return jpeg;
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
    // Text is no picture, whatever its name says.
    {"text_named_as_picture", "notes.png", Writes([] { return std::string("hello, world\n"); }),
     -2, ConversionOutcome::kNotAPicture, "not a picture ImageMagick can read: a text file"},
    {"licence_text", "LICENSE.txt",
     Writes([] { return std::string("Permission is hereby granted, free of charge,\n"); }), -2,
     ConversionOutcome::kNotAPicture, "not a picture ImageMagick can read: a text file"},
    {"shell_script", "make-figures.sh",
     Writes([] { return std::string("#!/bin/sh\nfor f in *.png; do echo \"$f\"; done\n"); }), -2,
     ConversionOutcome::kNotAPicture, "not a picture ImageMagick can read: a text file"},
    {"xmp_packet_named_as_picture", "photo.jpg",
     Writes([] { return std::string("<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"); }),
     -2, ConversionOutcome::kNotAPicture, "not a picture ImageMagick can read"},
    {"xml_that_is_no_drawing", "data.svg",
     Writes([] { return std::string("<?xml version=\"1.0\"?>\n<catalog><book/></catalog>\n"); }),
     -2, ConversionOutcome::kNotAPicture,
     "not a picture ImageMagick can read: an XML document without a drawing"},
    // The library's own drawing language names files to draw; it is never interpreted.
    {"drawing_in_the_librarys_language", "figure.png",
     Writes([] { return std::string("viewbox 0 0 10 10\nimage over 0,0 0,0 '/etc/passwd'\n"); }),
     -2, ConversionOutcome::kNotAPicture, "not a picture ImageMagick can read"},
    {"twelve_bit_jpeg", "scan.jpg", Writes([] { return WithJpegPrecision(JpegBytes(), 12); }), -2,
     ConversionOutcome::kUnreadableKind, "a kind of picture that cannot be read here (12-bit JPEG)"},
    {"strip_that_would_be_too_tall", "strip.png",
     Writes([] { return EncodedBytes(ColourfulPicture(10, 3000), "PNG"); }), -2,
     ConversionOutcome::kTooLarge,
     "too large: scaled to 595 pixels wide, its 10 x 3000 pixels would become 595 x 178500; "
     "ImageMagick's limit here is 16000 pixels a side"},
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
     ConversionOutcome::kTooLarge,
     "too large: 17000 pixels wide; ImageMagick's limit here is 16000 pixels a side"},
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

// A header field of a PNG changed, its checksum made right, so that only the field is wrong.
std::string WithHeaderField(std::string png, std::size_t field, char value) {
  png[16 + field] = value;
  const std::uint32_t crc = Crc32(png.substr(12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string WithoutChunk(std::string png, const std::string& type) {
  for (std::size_t at = png.find(type); at != std::string::npos; at = png.find(type)) {
    const std::size_t start = at - 4;
    const std::uint32_t length = (std::uint32_t{static_cast<unsigned char>(png[start])} << 24) |
                                 (std::uint32_t{static_cast<unsigned char>(png[start + 1])} << 16) |
                                 (std::uint32_t{static_cast<unsigned char>(png[start + 2])} << 8) |
                                 static_cast<unsigned char>(png[start + 3]);
    png.erase(start, 12 + length);
  }
  return png;
}

// The damaged files of the PNG test suite (its x*.png), each made from a good PNG the same way:
// every one gets its own reason, never only the library's "improper image header".
TEST(ConversionResults, DamagedPngsSayWhatIsWrong) {
  const std::string png = PngBytes();
  const std::string type = std::to_string(static_cast<int>(png[25]));
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"xs1n0g01", "\x10" + png.substr(1), "the PNG signature at its start is damaged"},
      {"xs2n0g01", png.substr(0, 1) + "Q" + png.substr(2), "the PNG signature at its start is damaged"},
      {"xs7n0g01", png.substr(0, 7) + "\x1B" + png.substr(8), "the PNG signature at its start is damaged"},
      {"xcrn0g04", Replaced(png, "\n", "\r\n"),
       "its line ends were changed, as a transfer that takes a file for text changes them"},
      {"xlfn0g04", Replaced(png, "\r\n", "\n"),
       "its line ends were changed, as a transfer that takes a file for text changes them"},
      {"xc1n0g08", WithHeaderField(png, 9, 1), "bad colour type 1"},
      {"xc9n2c08", WithHeaderField(png, 9, 9), "bad colour type 9"},
      {"xd0n2c08", WithHeaderField(png, 8, 0), "bad bit depth 0 for colour type " + type},
      {"xd3n2c08", WithHeaderField(png, 8, 3), "bad bit depth 3 for colour type " + type},
      {"xd9n2c08", WithHeaderField(png, 8, 99), "bad bit depth 99 for colour type " + type},
      {"xdtn0g01", WithoutChunk(png, "IDAT"), "no image data (IDAT chunk)"},
      {"xcsn0g01", PngWithBadDataChecksum(), "the IDAT chunk fails its checksum"},
      {"xhdn0g08", OversizedPng(false), "the IHDR chunk fails its checksum"},
      // A text chunk at the end claiming 1.8 GB: refused before the library spends seconds on it.
      {"overlong_text", png.substr(0, png.size() - 12) + std::string("\x6B\x00\x00\x11tEXtTitle\0", 15),
       "the tEXt chunk runs past the end of the file"},
      // Shorter than a signature and a header: the library's own reason, not an exception's.
      {"five_bytes", std::string("\0\1\2\3\4", 5), "improper image header"},
  };
  for (const auto& c : cases) {
    testing::TestFolder folder;
    const std::string source = folder / (std::string(c.name) + ".png");
    WriteWholeFile(source, c.bytes);
    const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kGray);
    EXPECT_EQ(report.outcome, ConversionOutcome::kDamaged) << c.name << ": " << ExplainResult(report);
    EXPECT_EQ(ExplainResult(report), "damaged or unreadable picture: " + c.reason) << c.name;
    EXPECT_FALSE(FileExists(report.output_path)) << c.name;
  }
}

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

// A fax TIFF (Group 3) whose coded lines were overwritten with zeros: the decoder warns that
// every line ends early and hands back a blank page, which must not pass for the picture.
TEST(ConversionResults, PageTheDecoderLeftBlankIsDamaged) {
  testing::TestFolder folder;
  const std::string source = folder / "fax.tif";
  Magick::Image page = testing::MakePicture(400, 300, [](std::size_t x, std::size_t y) {
    return (x / 40 + y / 40) % 2 == 0 ? testing::Rgb{0, 0, 0} : testing::Rgb{255, 255, 255};
  });
  page.type(Magick::BilevelType);
  page.compressType(Magick::FaxCompression);
  page.write(source);
  std::string tiff = ReadWholeFile(source);
  ASSERT_EQ(tiff.compare(0, 4, std::string("II*\0", 4)), 0) << "a little-endian TIFF";
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(tiff[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(tiff[at + 1])) << 8;
  };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const std::size_t directory = u32(4);
  std::size_t strip = 0;
  std::size_t strip_bytes = 0;
  for (unsigned i = 0; i < u16(directory); ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    const unsigned value = u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
    if (u16(entry) == 273) strip = value;        // where the one strip starts
    if (u16(entry) == 279) strip_bytes = value;  // and its length
  }
  ASSERT_GT(strip_bytes, 0u);
  tiff.replace(strip, strip_bytes, std::string(strip_bytes, '\0'));
  WriteWholeFile(source, tiff);

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kGray);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWritten) << ExplainFailure(report);
  EXPECT_EQ(ExplainResult(report).rfind("damaged picture, converted as far as it could be read: "
                                        "Premature EOL at line 0",
                                        0),
            0u)
      << ExplainResult(report);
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
