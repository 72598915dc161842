// Where the name and the extension of a chosen path start, as nFileOffset and nFileExtension
// report them.
#include "platform/dialogs/file_name_offsets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::dialogs::OffsetsInPath;

TEST(FileNameOffsetsTest, TheExtensionFollowsTheNamesLastDot) {
  const struct {
    const char* path;
    const char* name;       // the text at the name's offset
    const char* extension;  // the text at the extension's offset; nullptr for offset 0
  } cases[] = {
      {"/photos/sea.png", "sea.png", "png"},
      {"/photos/archive.tar.gz", "archive.tar.gz", "gz"},
      {"/photos/README", "README", ""},             // none: the terminating NUL
      {"/my.photos/README", "README", ""},          // a dot in a folder's name is not one
      {"/home/ann/.profile", ".profile", ""},       // nor the dot that hides a file
      {"/home/ann/.config.bak", ".config.bak", "bak"},
      {"/photos/sea.", "sea.", nullptr},            // "no extension", said with a final dot
      {"/photos/.hidden.", ".hidden.", nullptr},
      {"/sea.png", "sea.png", "png"},
  };
  for (const auto& c : cases) {
    const auto offsets = OffsetsInPath(c.path);
    EXPECT_STREQ(c.path + offsets.name, c.name) << c.path;
    if (c.extension) {
      ASSERT_LE(offsets.extension, std::strlen(c.path)) << c.path;
      EXPECT_NE(offsets.extension, 0u) << c.path;
      EXPECT_STREQ(c.path + offsets.extension, c.extension) << c.path;
    } else {
      EXPECT_EQ(offsets.extension, 0u) << c.path;
    }
  }
}

}  // namespace
