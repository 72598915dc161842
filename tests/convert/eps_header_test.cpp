// The header fix-up: the title names the output file and no name can break the header.
#include <gtest/gtest.h>

#include "convert/eps_header.h"

namespace vellumark {
namespace {

const std::string kHeader =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%Creator: (ImageMagick)\n"
    "%%Title: (/tmp/magick-abc)\n"
    "%%BoundingBox: -0 -0 504 378\n"
    "%%EndComments\n"
    "%%Title: (not in the header)\n";

TEST(EpsHeader, TitleTextReplacesControlCharactersOnly) {
  EXPECT_EQ(TitleText("a\nb\rc\td\x7f" "e"), "a?b?c?d?e");
  EXPECT_EQ(TitleText("ünï (1) %d.png"), "ünï (1) %d.png");
}

TEST(EpsHeader, ReplaceTitleChangesOnlyTheHeaderTitle) {
  std::string eps = kHeader;
  ASSERT_TRUE(ReplaceTitle(eps, "/pics/x\ny.png.EPS2"));
  EXPECT_EQ(eps,
            "%!PS-Adobe-3.0 EPSF-3.0\n"
            "%%Creator: (ImageMagick)\n"
            "%%Title: (/pics/x?y.png.EPS2)\n"
            "%%BoundingBox: -0 -0 504 378\n"
            "%%EndComments\n"
            "%%Title: (not in the header)\n");

  std::string untitled = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%Title: (body)\n";
  EXPECT_FALSE(ReplaceTitle(untitled, "x"));
}

TEST(EpsHeader, BoundingBoxReadsTheWritersMinusZero) {
  const auto box = ReadBoundingBox(kHeader);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->left, 0);
  EXPECT_EQ(box->bottom, 0);
  EXPECT_EQ(box->right, 504);
  EXPECT_EQ(box->top, 378);
  EXPECT_FALSE(ReadBoundingBox("%!PS\n%%BoundingBox: (atend)\n%%EndComments\n").has_value());
}

}  // namespace
}  // namespace vellumark
