// Finding the JPEG picture in the data block of an EPS2 file, and refusing anything else.
#include <gtest/gtest.h>

#include "convert/eps_picture.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

std::string TinyJpeg() {
  Magick::Image picture = testing::ColourfulPicture(4, 3);
  picture.magick("JPEG");
  Magick::Blob blob;
  picture.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// An EPS shaped as the writer makes it, with `lines` between "DisplayImage" and the data.
std::string EpsWith(const std::string& lines, const std::string& data, int length_change = 0) {
  const std::string block = "DisplayImage\n" + lines + data + "\n";
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 504 378\n%%EndComments\n%%BeginData: " +
         std::to_string(static_cast<int>(block.size()) + length_change) + " Binary Bytes\n" +
         block + "%%EndData\nend\n%%EOF\n";
}

struct RefusedCase {
  const char* name;
  std::string eps;
};

TEST(EpsPicture, FoundAfterLabelAndClassLines) {
  const std::string jpeg = TinyJpeg();
  for (const std::string& lines :
       {std::string("0 0\n504 377.788\n12\n4 3\n0\n0\n0\n"),
        std::string("1.5 2\n504 378\n12\nA label\n4 3 and more\n4 3\n1\n0\n1\n0\n8\n")}) {
    const std::string eps = EpsWith(lines, jpeg);
    const auto picture = FindEpsPicture(eps, 4, 3);
    ASSERT_TRUE(picture) << lines;
    EXPECT_TRUE(picture->jpeg == jpeg);
    EXPECT_EQ(picture->width, 504);
    EXPECT_EQ(picture->height, lines[0] == '0' ? 377.788 : 378);
    EXPECT_EQ(picture->x, lines[0] == '0' ? 0 : 1.5);
  }
}

TEST(EpsPicture, AnythingElseIsRefused) {
  const std::string jpeg = TinyJpeg();
  const std::string lines = "0 0\n504 377.788\n12\n4 3\n0\n0\n0\n";
  const RefusedCase cases[] = {
      {"other pixel size", EpsWith("0 0\n504 377.788\n12\n5 3\n0\n0\n0\n", jpeg)},
      {"data length too short", EpsWith(lines, jpeg, -1)},
      {"data length too long", EpsWith(lines, jpeg, +1)},
      {"cut short", EpsWith(lines, jpeg.substr(0, jpeg.size() - 40))},
      {"not JPEG", EpsWith(lines, "\xFF\xD8\xFF" + std::string(200, 'x') + "\xFF\xD9")},
      {"hex colour map", EpsWith("0 0\n504 378\n12\n4 3\n1\n0\n1\n2\nFF00FF00FF00\n", jpeg)},
      {"no scale", EpsWith("0 0\n12\n4 3\n0\n0\n0\n", jpeg)},
      {"no data block", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 504 378\n"},
  };
  for (const RefusedCase& c : cases) {
    EXPECT_FALSE(FindEpsPicture(c.eps, 4, 3)) << c.name;
  }
}

}  // namespace
}  // namespace vellumark
