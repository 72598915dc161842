/*
 * Checks how a file URI becomes a local path: the escapes are decoded, and the host may be empty,
 * localhost or this machine's own name. Anything else, such as another scheme or host, a broken
 * escape, a query or a NUL, has to give no value at all rather than a partial path.
 */
#include "platform/files/local_file_uri.h"

#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::files::LocalPathOfUri;

TEST(LocalFileUriTest, LocalUrisGiveTheirPathDecoded) {
  const struct {
    const char* uri;
    const char* path;
  } cases[] = {
      {"file:///home/ann/photo.jpg", "/home/ann/photo.jpg"},
      {"FILE:///tmp/a", "/tmp/a"},
      {"file://localhost/tmp/a", "/tmp/a"},
      {"file:///tmp/My%20Pictures/caf%C3%A9.png", "/tmp/My Pictures/caf\xC3\xA9.png"},
      {"file:///tmp/%2f%2F", "/tmp///"},
      {"file:///", "/"},
  };
  for (const auto& c : cases) {
    // Comparing with an optional keeps a missing value a plain failure, with no unchecked access.
    EXPECT_EQ(LocalPathOfUri(c.uri), std::optional<std::string>(c.path)) << c.uri;
  }
}

TEST(LocalFileUriTest, ThisMachinesOwnNameCounts) {
  // gethostname need not end a name that it cuts short. The zeroed array and the length one below
  // its size keep a NUL at the end.
  char name[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
  EXPECT_EQ(LocalPathOfUri(std::string("file://") + name + "/tmp/x"),
            std::optional<std::string>("/tmp/x"));
}

TEST(LocalFileUriTest, WhatIsNotALocalFileGivesNothing) {
  for (const char* uri :
       {"", "file:", "file://", "file:/tmp/a", "/tmp/a", "http://example.org/a.png",
        "file://elsewhere.example.org/tmp/a", "file:///tmp/a%", "file:///tmp/a%4", "file:///tmp/%zz",
        "file:///tmp/a%00b", "file:///tmp/a?x=1", "file:///tmp/a#top", "smb://host/share/a"}) {
    EXPECT_EQ(LocalPathOfUri(uri), std::nullopt) << uri;
  }
  // A raw NUL would cut the path short where the system reads it: /home/ instead of the folder.
  EXPECT_EQ(LocalPathOfUri(std::string_view("file:///home/\0ann/x", 20)), std::nullopt);
}

}  // namespace
