/*
 * Pins down where a thumbnail lies in the cache that desktop programs share, since a name that
 * differs in one byte is a thumbnail no other program finds. A path becomes a file URI, the URI's
 * MD5 becomes the file name, the environment gives the root folder and the wanted edge picks the
 * size folder. Tables of input and result check most of this; the root's test also swaps
 * environment variables for each row and puts them back.
 */
#include "platform/thumbnails/cache_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/thumbnails/file_uri.h"
#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {
namespace {

// Expected URIs are those GLib's g_filename_to_uri gives for the same paths, which GNOME's
// file manager and the other GLib-based ones name their thumbnails by.
TEST(FileUriTest, EscapesAsTheDesktopDoes) {
  // Escaping goes byte by byte, so the UTF-8 bytes C3 A4 give %C3%A4, and a literal % becomes %25.
  // The last row has its empty, "." and ".." segments folded: two spellings of one path must give
  // one URI, or the thumbnail would be stored under two names.
  const struct {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
      {"/tmp/a b/c.jpg", "file:///tmp/a%20b/c.jpg"},
      {"/tmp/\xC3\xA4#?.jpg", "file:///tmp/%C3%A4%23%3F.jpg"},
      {"/x/!$&'()*+,-.:=@_~/y", "file:///x/!$&'()*+,-.:=@_~/y"},
      {"/x/;%\"<>[\\]^`{|}\x7F", "file:///x/%3B%25%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D%7F"},
      {"/x//./y/../z.png", "file:///x/z.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUri(c.path), c.uri) << c.path;
}

TEST(FileUriTest, RelativePathsStartAtTheWorkingFolder) {
  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
  EXPECT_EQ(FileUri("./b.png"), FileUri(std::string(folder) + "/b.png"));
}

// The example of the thumbnail standard itself.
TEST(ThumbnailFileNameTest, IsTheMd5OfTheUri) {
  EXPECT_EQ(ThumbnailFileName("file:///home/jens/photos/me.png"),
            "c6ee772d9e49320e97ec29a7eb5b1697.png");
}

// Sets or clears an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied at once, since setenv and unsetenv may invalidate the pointer getenv returned. An
    // empty old_ means the variable was unset, and the destructor unsets it again instead of
    // leaving an empty string.
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// XDG_CACHE_HOME counts only as an absolute path; empty or relative, it gives way to .cache below
// HOME. With neither variable set the root is an empty string.
TEST(ThumbnailCacheRootTest, FollowsTheBaseDirectoryRules) {
  const struct {
    std::optional<std::string> cache_home;
    std::optional<std::string> home;
    const char* root;
  } cases[] = {
      {"/c", "/h", "/c/thumbnails"},
      {"", "/h", "/h/.cache/thumbnails"},
      {"relative/cache", "/h", "/h/.cache/thumbnails"},
      {std::nullopt, "/h", "/h/.cache/thumbnails"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    ScopedVariable cache_home("XDG_CACHE_HOME", c.cache_home);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(ThumbnailCacheRoot(), c.root)
        << c.cache_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

TEST(CacheSizeTest, TheSmallestSizeThatFillsTheSquare) {
  EXPECT_EQ(CacheSizeFor(96), CacheSize::kNormal);
  EXPECT_EQ(CacheSizeFor(128), CacheSize::kNormal);
  EXPECT_EQ(CacheSizeFor(129), CacheSize::kLarge);
  EXPECT_EQ(std::string(FolderNameOf(CacheSize::kNormal)), "normal");
  EXPECT_EQ(std::string(FolderNameOf(CacheSize::kLarge)), "large");
  EXPECT_EQ(EdgeOf(CacheSize::kLarge), 256);
}

// The file view's 96-pixel cell on screens of each scale factor, and the bounds around 128.
TEST(CacheSizeTest, CellsOverA128PixelsTakeTheLargeSize) {
  const struct {
    int cell;
    CacheSize size;
  } cases[] = {
      {1, CacheSize::kNormal},   {96, CacheSize::kNormal},  // factor 1
      {120, CacheSize::kNormal},                            // 1.25
      {127, CacheSize::kNormal}, {128, CacheSize::kNormal}, {129, CacheSize::kLarge},
      {144, CacheSize::kLarge},                             // 1.5
      {192, CacheSize::kLarge},                             // 2
      {256, CacheSize::kLarge},                             // nothing larger is kept
      {288, CacheSize::kLarge},                             // 3
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CacheSizeFor(c.cell), c.size) << c.cell;
    // A cell above the largest edge can't be filled, so the demand is capped: 129 needs at least
    // 129 and gets 256, while 288 is held only to kLargeEdge.
    EXPECT_GE(EdgeOf(CacheSizeFor(c.cell)), std::min(c.cell, kLargeEdge)) << c.cell;
  }
}

// The longer side shrinks to the edge and the other follows: 129 x 128 gives 128 * 128 / 129 =
// 127.0, so 127. A side that would vanish stays at 1 (10 * 128 / 10000 = 0.13), but an empty
// picture or a zero edge gives 0 x 0.
TEST(FitWithinTest, KeepsTheAspectAndNeverEnlarges) {
  const struct {
    int width, height, edge;
    PixelSize fitted;
  } cases[] = {
      {4000, 3000, 128, {128, 96}},  {3000, 4000, 128, {96, 128}},  {1200, 900, 256, {256, 192}},
      {100, 80, 128, {100, 80}},     {128, 128, 128, {128, 128}},   {129, 128, 128, {128, 127}},
      {10000, 10, 128, {128, 1}},    {10, 10000, 128, {1, 128}},    {0, 10, 128, {0, 0}},
      {10, 10, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitWithin(c.width, c.height, c.edge), c.fitted)
        << c.width << "x" << c.height << " in " << c.edge;
  }
}

}  // namespace
}  // namespace platform::thumbnails
