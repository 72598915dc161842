// Pasted names in the open-file dialog's name field: the forms file managers and terminals copy
// paths in, each read as the path it stands for; everything else left alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/pasted_path.h"

namespace platform::dialogs {
namespace {

TEST(PastedPath, CopiedFormsReadAsThePathTheyStandFor) {
  struct Case {
    std::string pasted, path;
  };
  const Case cases[] = {
      {"/home/me/photo.png", "/home/me/photo.png"},
      {"photo.png", "photo.png"},                                  // a relative name stays relative
      {"/home/me/photo.png\n", "/home/me/photo.png"},              // a terminal's copy
      {"/home/me/photo.png \r\n\t", "/home/me/photo.png"},
      {"'/home/me/a b/photo.png'", "/home/me/a b/photo.png"},      // shell quoting
      {"\"/home/me/a b/photo.png\"", "/home/me/a b/photo.png"},    // "copy as path"
      {"\"/home/me/a b/photo.png\"\n", "/home/me/a b/photo.png"},
      {"file:///home/me/a%20b/caf%C3%A9.png", "/home/me/a b/caf\xC3\xA9.png"},
      {"FILE://localhost/tmp/x.png\n", "/tmp/x.png"},
      {"'file:///tmp/x.png'", "/tmp/x.png"},
      {"  /home/me/lead.png", "  /home/me/lead.png"},  // leading blanks may be part of a name
      // Left as they are: quotes that do not wrap the whole, a quote of the same kind inside,
      // a lone quote, other machines' URIs and other schemes.
      {"'/it'\\''s.png'", "'/it'\\''s.png'"},
      {"\"/a\"/b\"", "\"/a\"/b\""},
      {"'/a.png\"", "'/a.png\""},
      {"'", "'"},
      {"it's.png", "it's.png"},
      {"file://elsewhere.example/tmp/x.png", "file://elsewhere.example/tmp/x.png"},
      {"file:///tmp/%00x", "file:///tmp/%00x"},
      {"https://example.com/x.png", "https://example.com/x.png"},
      {"*.png\n", "*.png"},  // a pattern still filters
      // Blanks only: the dialog ignores the name, so it comes back as it was.
      {" \n", " \n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    EXPECT_EQ(ReadPastedPath(c.pasted), c.path);
  }
}

}  // namespace
}  // namespace platform::dialogs
