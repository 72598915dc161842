// The edit model on its own: character boundaries in UTF-8 (also in broken UTF-8, where every
// stray byte counts as one character), a caret that steps over whole grapheme clusters,
// editing that never splits a character, the typing limit, and word steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/edit_text.h"

namespace {

using platform::controls::EditText;
using Extend = EditText::Extend;
using Step = EditText::Step;

TEST(EditText, BoundariesFollowUtf8Characters) {
  struct Case {
    std::string text;
    std::vector<std::size_t> boundaries;  // from the start to the end by NextBoundary
  };
  const Case cases[] = {
      {"abc", {0, 1, 2, 3}},
      {"a\xC3\xA9z", {0, 1, 3, 4}},                  // é is two bytes
      {"\xE2\x82\xAC!", {0, 3, 4}},                  // € is three
      {"\xF0\x9F\x98\x80x", {0, 4, 5}},              // an emoji is four
      {"\x80\x80x", {0, 1, 2, 3}},                   // stray continuation bytes
      {"\xC3\xA9\xA9x", {0, 2, 3, 4}},               // one continuation byte too many
      {"\xC3", {0, 1}},                              // a lead byte cut off at the end
      {"\xE2\x82" "a", {0, 2, 3}},                   // a lead byte cut off by ASCII
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> forward{0};
    for (std::size_t i = 0; i < c.text.size();) forward.push_back(i = EditText::NextBoundary(c.text, i));
    EXPECT_EQ(forward, c.boundaries) << c.text;
    std::vector<std::size_t> backward{c.text.size()};
    for (std::size_t i = c.text.size(); i > 0;) backward.insert(backward.begin(), i = EditText::PreviousBoundary(c.text, i));
    EXPECT_EQ(backward, c.boundaries) << c.text;
    for (std::size_t i = 0; i <= c.text.size(); ++i) {
      const std::size_t snapped = EditText::Snap(c.text, i);
      EXPECT_LE(snapped, i);
      EXPECT_NE(std::find(c.boundaries.begin(), c.boundaries.end(), snapped), c.boundaries.end());
    }
  }
}

// The caret's stops, walked with the arrows both ways: a letter with its combining marks, an
// emoji with its modifier, a flag, a joined emoji and a Devanagari syllable are one step each.
TEST(EditText, ArrowsStepOverWholeGraphemeClusters) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> stops;
  };
  const Case cases[] = {
      {"combining acute", "e\xCC\x81x", {0, 3, 4}},
      {"two combining marks", "a\xCC\x81\xCC\xA3", {0, 5}},
      {"thumbs up, medium skin", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {0, 8, 9}},
      {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {0, 8, 16}},
      {"woman technologist", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", {0, 11}},
      // pha + nukta + o, ta + o: two syllables of five code points.
      {"Devanagari", "\xE0\xA4\xAB\xE0\xA4\xBC\xE0\xA5\x8B\xE0\xA4\x9F\xE0\xA5\x8B", {0, 9, 15}},
      // Arabic letters do not join into clusters: each is a step, in logical order.
      {"Arabic", "\xD8\xB5\xD9\x88x", {0, 2, 4, 5}},
      {"broken byte before a mark", "\xFF\xCC\x81" "a", {0, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText e;
    e.SetText(c.text);
    std::vector<std::size_t> forward{e.caret()};
    while (e.caret() < c.text.size()) {
      e.MoveRight(Extend::No, Step::Character);
      forward.push_back(e.caret());
    }
    EXPECT_EQ(forward, c.stops);
    std::vector<std::size_t> backward{e.caret()};
    while (e.caret() > 0) {
      e.MoveLeft(Extend::No, Step::Character);
      backward.insert(backward.begin(), e.caret());
    }
    EXPECT_EQ(backward, c.stops);
    // A caret put inside a cluster goes back to its start; Delete takes the cluster whole.
    e.SetCaret(c.stops[1] - 1, Extend::No);
    EXPECT_EQ(e.caret(), c.stops[0]);
    EXPECT_TRUE(e.Delete());
    EXPECT_EQ(e.text(), c.text.substr(c.stops[1]));
  }
}

// Backspace takes back a whole accented letter or emoji, but only the last sign of an Indic
// syllable, as desktop text fields do, so that a wrong vowel sign can be typed again.
TEST(EditText, BackspaceErasesClustersOrTheirLastSign) {
  struct Case {
    std::string text;
    std::string left;
  };
  const Case cases[] = {
      {"xe\xCC\x81", "x"},
      {"x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x"},
      {"\xE0\xA4\x95\xE0\xA4\xBF", "\xE0\xA4\x95"},  // ka + i: ka stays
  };
  for (const Case& c : cases) {
    EditText e;
    e.SetText(c.text);
    e.End(Extend::No);
    EXPECT_TRUE(e.Backspace());
    EXPECT_EQ(e.text(), c.left);
    EXPECT_EQ(e.caret(), c.left.size());
  }
}

TEST(EditText, EditingRemovesWholeCharacters) {
  EditText e;
  e.SetText("h\xC3\xA9llo \xE2\x82\xAC");  // "héllo €"
  e.End(Extend::No);
  EXPECT_TRUE(e.Backspace());
  EXPECT_EQ(e.text(), "h\xC3\xA9llo ");
  e.Home(Extend::No);
  e.MoveRight(Extend::No, Step::Character);
  EXPECT_EQ(e.caret(), 1u);
  EXPECT_TRUE(e.Delete());
  EXPECT_EQ(e.text(), "hllo ");
  e.SetCaret(3, Extend::No);
  e.MoveLeft(Extend::Yes, Step::Character);
  e.MoveLeft(Extend::Yes, Step::Character);
  EXPECT_EQ(e.SelectionStart(), 1u);
  EXPECT_EQ(e.SelectionEnd(), 3u);
  EXPECT_TRUE(e.Insert("\xC3\xBC"));  // ü replaces "ll"
  EXPECT_EQ(e.text(), "h\xC3\xBCo ");
  EXPECT_EQ(e.caret(), 3u);
  EXPECT_FALSE(e.HasSelection());
  e.SetCaret(2, Extend::No);  // inside ü: snapped back
  EXPECT_EQ(e.caret(), 1u);
}

TEST(EditText, ArrowsCollapseASelectionAndWordsStepOverPunctuation) {
  EditText e;
  e.SetText("one, two three");
  e.SelectAll();
  e.MoveLeft(Extend::No, Step::Character);
  EXPECT_EQ(e.caret(), 0u);
  EXPECT_FALSE(e.HasSelection());
  e.MoveRight(Extend::No, Step::Word);
  EXPECT_EQ(e.caret(), 5u);  // after "one, "
  e.MoveRight(Extend::No, Step::Word);
  EXPECT_EQ(e.caret(), 9u);
  e.MoveLeft(Extend::Yes, Step::Word);
  EXPECT_EQ(e.caret(), 5u);
  EXPECT_EQ(e.anchor(), 9u);
  e.SelectWordAt(11);
  EXPECT_EQ(e.SelectionStart(), 9u);
  EXPECT_EQ(e.SelectionEnd(), 14u);
}

TEST(EditText, TypingStopsAtTheLimitOnACharacterBoundary) {
  EditText e;
  e.set_limit(4);
  e.SetText("ab");
  e.End(Extend::No);
  EXPECT_TRUE(e.Insert("c\xC3\xA9"));  // "cé" needs three bytes, two are left: only "c"
  EXPECT_EQ(e.text(), "abc");
  EXPECT_FALSE(e.Insert("\xC3\xA9"));
  EXPECT_EQ(e.text(), "abc");
  e.SelectAll();
  EXPECT_TRUE(e.Insert("\xC3\xA9\xC3\xA9"));  // a replaced selection frees its bytes
  EXPECT_EQ(e.text(), "\xC3\xA9\xC3\xA9");
}

TEST(EditText, CodePointsBecomeUtf8) {
  struct Case {
    char32_t code;
    const char* utf8;  // nullptr: not a character
  };
  const Case cases[] = {{U'a', "a"},           {0xE9, "\xC3\xA9"},         {0x20AC, "\xE2\x82\xAC"},
                        {0x1F600, "\xF0\x9F\x98\x80"}, {0xD800, nullptr}, {0x110000, nullptr}};
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(EditText::AppendUtf8(&out, c.code), c.utf8 != nullptr) << std::hex << static_cast<std::uint32_t>(c.code);
    EXPECT_EQ(out, c.utf8 ? c.utf8 : "");
  }
}

}  // namespace
