// The platform-free pieces of the open-file dialog: names shown for bytes, the natural order,
// filter patterns and filter text, typed paths, and the view's model (merging batches under a
// selection, filters, hidden names, typing ahead).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_name_text.h"
#include "platform/dialogs/file_patterns.h"
#include "platform/dialogs/file_view_model.h"
#include "platform/dialogs/natural_order.h"
#include "platform/dialogs/typed_path.h"

namespace platform::dialogs {
namespace {

TEST(FileNameText, MalformedBytesShowAsReplacementCharacters) {
  struct Case {
    std::string bytes, shown;
  };
  const Case cases[] = {
      {"plain.jpg", "plain.jpg"},
      {"caf\xC3\xA9.png", "caf\xC3\xA9.png"},                  // valid UTF-8 stays
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                      // a stray byte
      {"\xC3", "\xEF\xBF\xBD"},                                // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                // overlong: each byte
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DisplayName(c.bytes), c.shown);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.bytes == c.shown);
  }
}

TEST(NaturalOrder, DigitsByValueLettersWithoutCase) {
  // Each name sorts before the next.
  const std::vector<std::string> order{"1", "2", "10", "a", "img", "img1", "IMG2", "img2",
                                       "img02", "img10", "img10a", "img10b", "Img11", "z"};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    SCOPED_TRACE(order[i] + " < " + order[i + 1]);
    EXPECT_LT(NaturalCompare(order[i], order[i + 1]), 0);
    EXPECT_GT(NaturalCompare(order[i + 1], order[i]), 0);
  }
  EXPECT_EQ(NaturalCompare("same", "same"), 0);
  // Numbers longer than any integer still compare by value.
  EXPECT_LT(NaturalCompare("n99999999999999999999", "n100000000000000000000"), 0);
}

TEST(FilePatterns, SemicolonSeparatedWithoutRegardToCase) {
  const FilePatterns pictures("*.bmp; *.JPG;*.png;");
  EXPECT_EQ(pictures.patterns(), (std::vector<std::string>{"*.bmp", "*.JPG", "*.png"}));
  for (const char* name : {"a.jpg", "B.JPG", "c.Png", "d.bmp"}) EXPECT_TRUE(pictures.Matches(name)) << name;
  for (const char* name : {"a.jpeg", "png", "x.png.txt", "bmp."}) EXPECT_FALSE(pictures.Matches(name)) << name;
  for (const char* everything : {"", "*", "*.*", " * "}) {
    EXPECT_TRUE(FilePatterns(everything).MatchesEverything()) << everything;
    EXPECT_TRUE(FilePatterns(everything).Matches("no-dot")) << everything;
  }
  EXPECT_TRUE(FilePatterns("img?.jpg").Matches("IMG1.JPG"));
  EXPECT_TRUE(HasWildcard("*.png"));
  EXPECT_FALSE(HasWildcard("photo.png"));
}

TEST(FilePatterns, FilterTextIsReadUpToTheEmptyString) {
  const char text[] = "Pictures\0*.jpg;*.png\0All\0*.*\0\0Ignored\0*.x\0";
  const std::vector<FilterChoice> choices = ParseFilterText(text);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].description, "Pictures");
  EXPECT_EQ(choices[0].patterns, "*.jpg;*.png");
  EXPECT_EQ(choices[1].patterns, "*.*");
  EXPECT_TRUE(ParseFilterText(nullptr).empty());
  EXPECT_TRUE(ParseFilterText("Lonely description\0").empty());
}

TEST(TypedPath, MadeAbsoluteFromTheFolderShownOrHome) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"photo.jpg", "/data/pics/photo.jpg"},
      {"sub/photo.jpg", "/data/pics/sub/photo.jpg"},
      {"../other", "/data/other"},
      {"./a//b/", "/data/pics/a/b"},
      {"/etc/../tmp", "/tmp"},
      {"/..", "/"},
      {"~", "/home/ann"},
      {"~/Pictures/x.png", "/home/ann/Pictures/x.png"},
      {"~bob/x", "/data/pics/~bob/x"},  // only one's own home is known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ResolveTypedPath(c.typed, "/data/pics", "/home/ann"), c.expected);
  }
  EXPECT_EQ(ResolveTypedPath("~/x", "/data", ""), "/data/~/x");
  EXPECT_EQ(ParentOf("/data/pics"), "/data");
  EXPECT_EQ(ParentOf("/data"), "/");
  EXPECT_EQ(ParentOf("/"), "/");
  EXPECT_EQ(LastSegment("/data/pics"), "pics");
}

FolderEntry Entry(const std::string& name, EntryKind kind = EntryKind::File) {
  FolderEntry e;
  e.name = name;
  e.display = DisplayName(name);
  e.kind = kind;
  e.hidden = name.front() == '.';
  return e;
}

std::vector<FolderEntry> Sorted(std::vector<FolderEntry> batch) {
  std::sort(batch.begin(), batch.end(), EntryLess);
  return batch;
}

std::vector<std::string> Names(const FileViewModel& model) {
  std::vector<std::string> names;
  for (int i = 0; i < model.Count(); ++i) names.push_back(model.At(i).name);
  return names;
}

TEST(FileViewModel, BatchesMergeInOrderAndTheSelectionStaysOnItsEntry) {
  FileViewModel model;
  model.AddSorted(Sorted({Entry("m.jpg"), Entry("sub", EntryKind::Folder), Entry("b.jpg")}));
  ASSERT_TRUE(model.Select(2));  // m.jpg
  model.AddSorted(Sorted({Entry("a.jpg"), Entry("z.jpg"), Entry("Docs", EntryKind::Folder), Entry(".h.jpg")}));
  EXPECT_EQ(Names(model), (std::vector<std::string>{"Docs", "sub", "a.jpg", "b.jpg", "m.jpg", "z.jpg"}));
  EXPECT_EQ(model.At(model.selection()).name, "m.jpg");
  model.SetShowHidden(true);
  EXPECT_EQ(model.At(model.selection()).name, "m.jpg");
  EXPECT_EQ(model.Count(), 7);
  // A filter keeps folders; the selection goes when its entry is filtered out.
  model.SetFilter(FilePatterns("*.png"));
  EXPECT_EQ(Names(model), (std::vector<std::string>{"Docs", "sub"}));
  EXPECT_EQ(model.selection(), -1);
  model.Clear();
  EXPECT_EQ(model.Count(), 0);
  EXPECT_FALSE(model.Select(0));
}

TEST(FileViewModel, TypingAheadFindsPrefixesAndCyclesOnARepeatedLetter) {
  FileViewModel model;
  model.AddSorted(Sorted({Entry("apple"), Entry("Banana"), Entry("berry"), Entry("blue"), Entry("cherry")}));
  struct Step {
    const char* typed;
    std::uint32_t at_ms;
    const char* selects;  // nullptr: nothing matches
  };
  const Step steps[] = {
      {"b", 0, "Banana"},     {"l", 100, "blue"},   // "bl"
      {"c", 3000, "cherry"},                          // a pause starts afresh
      {"b", 5000, "Banana"},  {"b", 5100, "berry"},  {"b", 5200, "blue"}, {"b", 5300, "Banana"},
      {"x", 9000, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.typed) + " at " + std::to_string(s.at_ms));
    const int item = model.TypeAhead(s.typed, s.at_ms);
    if (!s.selects) {
      EXPECT_EQ(item, -1);
      continue;
    }
    ASSERT_GE(item, 0);
    EXPECT_EQ(model.At(item).name, s.selects);
    model.Select(item);
  }
}

TEST(FileIcons, FoldersPicturesAndPlainDocuments) {
  EXPECT_EQ(IconFor(Entry("trip", EntryKind::Folder)), FileIcon::Folder);
  EXPECT_EQ(IconFor(Entry("a.JPG")), FileIcon::Picture);
  EXPECT_EQ(IconFor(Entry("scan.tiff")), FileIcon::Picture);
  EXPECT_EQ(IconFor(Entry("notes.txt")), FileIcon::Document);
  EXPECT_EQ(IconFor(Entry(".jpg")), FileIcon::Document);
  // A link whose target is gone shows plain, whatever its name says.
  EXPECT_EQ(IconFor(Entry("gone.jpg", EntryKind::BrokenLink)), FileIcon::Document);
}

}  // namespace
}  // namespace platform::dialogs
