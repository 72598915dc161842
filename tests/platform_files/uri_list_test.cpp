#include "platform/files/uri_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::files::LocalPathsOfUriList;
using Paths = std::vector<std::string>;
using namespace std::string_literals;

TEST(UriListTest, LocalFilesComeOutInOrderAndEverythingElseIsLeftOut) {
  const struct {
    const char* name;
    std::string list;
    Paths paths;
  } cases[] = {
      {"one file, as file managers send it", "file:///tmp/a.png\r\n", {"/tmp/a.png"}},
      {"no line end after the last", "file:///tmp/a.png", {"/tmp/a.png"}},
      {"several, in order",
       "file:///tmp/b.jpg\r\nfile:///tmp/a.png\r\n",
       {"/tmp/b.jpg", "/tmp/a.png"}},
      {"escapes decoded",
       "file:///tmp/My%20Pictures/caf%C3%A9.png\r\n",
       {"/tmp/My Pictures/caf\xC3\xA9.png"}},
      {"comments skipped",
       "# dragged from the desktop\r\nfile:///tmp/a\r\n#file:///tmp/b\r\n",
       {"/tmp/a"}},
      {"bare LF, blank lines, padding and a closing NUL",
       "\n  file:///tmp/a\t\n\r\n\r\nfile:///tmp/b\r\n\0"s,
       {"/tmp/a", "/tmp/b"}},
      {"another host's file and web addresses left out",
       "http://example.org/a.png\r\nfile:///tmp/a\r\nfile://elsewhere.example.org/tmp/b\r\n",
       {"/tmp/a"}},
      {"nothing local", "https://example.org/a.png\r\nsmb://host/share/b\r\n", {}},
      {"plain text is no list", "just some words, not a URI", {}},
      {"empty", "", {}},
      {"a NUL inside a line spoils only that URI",
       "file:///tmp/a\0b\r\nfile:///tmp/c\r\n"s,
       {"/tmp/c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalPathsOfUriList(c.list), c.paths) << c.name;
  }
}

}  // namespace
