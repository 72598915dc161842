// Text at the border between the clipboard and the desktop: decoding what other programs send,
// Latin-1 for old requestors, and line ends.
#include "platform/backend/selection_text.h"

#include <gtest/gtest.h>

#include "platform/capture/clipboard_text.h"

namespace {

using platform::SelectionEncoding;
using platform::SelectionTextToUtf8;

// Pins the text conversions with pairs of input and expected output. Decoding received bytes gives
// a string in each case here: invalid UTF-8 turns into U+FFFD and NULs vanish. Going to Latin-1 is
// all or nothing, with std::nullopt when the text cannot be converted whole. The two line-end
// functions undo each other on the texts of the two-way table.
TEST(SelectionTextTest, ReceivedBytesBecomeValidUtf8) {
  struct Case {
    const char* what;
    SelectionEncoding encoding;
    std::string bytes;
    std::string utf8;
  };
  // Each undecodable byte gets its own U+FFFD, so the two bytes of the cut-off sequence give two.
  // Strings with a NUL pass their length, since construction from a plain literal would stop at
  // the NUL.
  const Case cases[] = {
      {"UTF-8 as it is", SelectionEncoding::Utf8, "Grüße 日本 🙂", "Grüße 日本 🙂"},
      {"Latin-1 widened", SelectionEncoding::Latin1, "caf\xe9 \xff", "café ÿ"},
      {"trailing NUL dropped", SelectionEncoding::Utf8, std::string("end\0", 4), "end"},
      {"NUL inside dropped", SelectionEncoding::Latin1, std::string("a\0b", 3), "ab"},
      {"stray continuation byte", SelectionEncoding::Utf8, "a\x80z", "a\uFFFDz"},
      {"cut-off sequence at the end", SelectionEncoding::Utf8, "ok\xe6\x97", "ok\uFFFD\uFFFD"},
      {"overlong slash", SelectionEncoding::Utf8, "\xc0\xaf", "\uFFFD\uFFFD"},
      {"surrogate", SelectionEncoding::Utf8, "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", SelectionEncoding::Utf8, "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectionTextToUtf8(c.encoding, c.bytes), c.utf8) << c.what;
}

TEST(SelectionTextTest, Latin1OnlyWhereEveryCharacterHasIt) {
  EXPECT_EQ(platform::Utf8ToLatin1("café ÿ"), "caf\xe9 \xff");
  EXPECT_EQ(platform::Utf8ToLatin1(""), "");
  // The euro sign is U+20AC, above Latin-1's last character U+00FF, so the whole text is refused
  // instead of losing one character.
  EXPECT_EQ(platform::Utf8ToLatin1("price: 5 €"), std::nullopt);
  EXPECT_EQ(platform::Utf8ToLatin1("\xff"), std::nullopt) << "not UTF-8";
}

TEST(SelectionTextTest, LineEndsChangeAtTheBorder) {
  struct Case {
    std::string clipboard, desktop;
  };
  const Case both_ways[] = {
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"\r\n\r\n", "\n\n"},
      {"no line end", "no line end"},
  };
  for (const Case& c : both_ways) {
    EXPECT_EQ(platform::capture::DesktopLineEnds(c.clipboard), c.desktop);
    EXPECT_EQ(platform::capture::ClipboardLineEnds(c.desktop), c.clipboard);
  }
  EXPECT_EQ(platform::capture::DesktopLineEnds("a\rb\r"), "a\rb\r") << "a lone CR stays";
  // The first line already ends in CR LF and is kept; only the bare LF after b gains a CR.
  EXPECT_EQ(platform::capture::ClipboardLineEnds("a\r\nb\n"), "a\r\nb\r\n") << "no CR doubled";
}

}  // namespace
