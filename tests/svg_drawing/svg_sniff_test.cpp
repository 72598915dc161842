// IsSvgDocument decides by content: what an SVG may carry before its root element, and the
// XML, text and pictures that are not SVG whatever they are called.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "convert/svg_drawing.h"
#include "tests/convert/test_folder.h"
#include "tests/svg_drawing/svg_test_files.h"

namespace vellumark::testing {
namespace {

// A complete document by itself, so cases can put a prolog in front of it and the result still
// parses, and the offset test can hand it to Load unchanged.
const std::string kSvgRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";

// The name serves only as the failure message; content goes to the file byte for byte, and svg is
// the answer expected from the sniffing.
struct SniffCase {
  const char* name;
  std::string content;
  bool svg;
};

// Writes the mark FF FE, then the low byte of each character followed by a zero, so "<" becomes 3C
// 00. This widening holds for ASCII input only; a byte above 7F would come out as a different
// character.
std::string Utf16LittleEndian(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (char c : ascii) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  return wide;
}

TEST(SvgSniff, ContentDecidesWhateverTheName) {
  // 70007 bytes with its delimiters, all before the root. The run of one letter packs to very
  // little, so in the gzip case the root is far into the unpacked text although the file is small.
  const std::string long_comment = "<!--" + std::string(70000, 'x') + "-->";
  const SniffCase cases[] = {
      {"bare root", kSvgRoot, true},
      {"byte-order mark, declaration, whitespace",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\t " + kSvgRoot, true},
      {"comments and processing instructions",
       "<!-- made by hand --><?xml-stylesheet href=\"a.css\"?><!-- <html> -->" + kSvgRoot, true},
      {"document type with an internal subset holding '>' and ']' in literals and comments",
       "<?xml version=\"1.0\"?><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
       "<!ENTITY ns_svg \"http://www.w3.org/2000/svg\"> <!-- ]> -->\n"
       "<!ENTITY odd 'a > b ] c'> <!ATTLIST svg x CDATA \"]>\">\n]>" + kSvgRoot,
       true},
      {"prefixed root", "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"/>", true},
      {"a comment longer than the first look", long_comment + kSvgRoot, true},
      {"UTF-16 with a byte-order mark", Utf16LittleEndian("<?xml version=\"1.0\"?>" + kSvgRoot),
       true},
      {"gzip-compressed", Gzipped("<?xml version=\"1.0\"?>\n" + kSvgRoot), true},
      {"gzip-compressed after a long comment", Gzipped(long_comment + kSvgRoot), true},
      {"XMP packet",
       "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><svg/></x:xmpmeta><?xpacket end=\"w\"?>",
       false},
      {"HTML page", "<!DOCTYPE html><html><body><svg></svg></body></html>", false},
      {"other XML", "<?xml version=\"1.0\"?><project><svg/></project>", false},
      {"root named like svg", "<svgfont/>", false},
      {"plain text mentioning svg", "Copyright notice. <svg> is not the first thing here.", false},
      {"empty file", "", false},
      {"whitespace and a comment only", "  <!-- nothing -->  ", false},
      {"unfinished comment", "<!-- <svg", false},
      {"PNG signature", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", false},
      {"gzip-compressed HTML", Gzipped("<html><svg/></html>"), false},
      {"gzip magic and nothing valid", std::string("\x1f\x8b\x08\0garbage", 12), false},
  };
  TestFolder folder;
  for (const SniffCase& c : cases) {
    // Each case overwrites the same file, and its name ends in .png even for the SVG cases, so a
    // check that went by extension would fail them.
    const std::string path = folder / "picture.png";
    WriteWholeFile(path, c.content);
    EXPECT_EQ(IsSvgFile(path), c.svg) << c.name;
  }
}

TEST(SvgSniff, LeavesTheDescriptorsOffsetAlone) {
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", kSvgRoot);
  // Opened here rather than through IsSvgFile, which keeps its descriptor to itself and would
  // leave no offset to look at.
  const int fd = open((folder / "a.svg").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Offset 7 is neither the start nor the end of the file, so both a rewind to 0 and a read that
  // moved the offset would show.
  ASSERT_EQ(lseek(fd, 7, SEEK_SET), 7);
  EXPECT_TRUE(IsSvgDocument(fd));
  // Seeking by 0 from the current position reports the offset without changing it.
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 7);
  // Load reads from the start as well, whatever the offset.
  EXPECT_NO_THROW(SvgDocument::Load(fd, folder / "a.svg"));
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 7);
  close(fd);
}

}  // namespace
}  // namespace vellumark::testing
