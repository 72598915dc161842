// The edit box with a right-to-left name inside left-to-right text, and with a Devanagari
// syllable: carets, clicks and selections land on the characters that are drawn there. The
// expected places come from the widths of the pieces on their own: in "صورة القاهرة.png" the
// Arabic words are drawn right to left from the left edge, and ".png" follows on their right.
#include <gtest/gtest.h>

#include <string>

#include "controls_test_support.h"
#include "platform/gdi/text_caret.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;
using platform::gdi::TextCaret;

const std::string kArabic = "\xD8\xB5\xD9\x88\xD8\xB1\xD8\xA9 \xD8\xA7\xD9\x84\xD9\x82\xD8\xA7\xD9\x87\xD8\xB1\xD8\xA9";  // صورة القاهرة
const std::string kName = kArabic + ".png";
constexpr std::size_t kSad = 2;  // bytes of the first letter, ص, which is drawn rightmost

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

TEST(TextCaret, MixedDirectionsFollowTheDrawing) {
  const TextCaret arabic(GuiFont(), kArabic);
  const TextCaret name(GuiFont(), kName);
  const int arabic_width = arabic.Width();
  ASSERT_GT(name.Width(), arabic_width);

  // ص, the first letter, is drawn at the right end of the Arabic words.
  const auto sad = name.Spans(0, kSad);
  ASSERT_EQ(sad.size(), 1u);
  EXPECT_EQ(sad[0].second, arabic_width);
  const int sad_left = sad[0].first;
  EXPECT_GT(arabic_width - sad_left, 3);

  // Carets inside the Arabic move left as the text goes on; inside ".png" they move right.
  int previous = arabic_width + 1;
  for (std::size_t i = kSad; i < kArabic.size(); i += (kArabic[i] == ' ' ? 1 : 2)) {
    SCOPED_TRACE(i);
    EXPECT_LT(name.X(i), previous);
    previous = name.X(i);
    EXPECT_EQ(name.OffsetAt(name.X(i)), i) << "a click on a caret position lands there";
  }
  for (std::size_t i = kArabic.size() + 1; i <= kName.size(); ++i) {
    EXPECT_GT(name.X(i), name.X(i - 1));
  }
  EXPECT_EQ(name.X(kName.size()), name.Width());

  // A click on ص's right half (where it starts, reading right to left) goes before it, on its
  // left half after it.
  EXPECT_EQ(name.OffsetAt(arabic_width - 1), 0u);
  EXPECT_EQ(name.OffsetAt(sad_left + 1), kSad);
  EXPECT_EQ(name.OffsetAt(0), kArabic.size()) << "the left edge is where the Arabic ends";
  EXPECT_EQ(name.OffsetAt(-5), 0u) << "left of a left-to-right line is its start";
  EXPECT_EQ(name.OffsetAt(name.Width() + 5), kName.size());

  // Selecting from after ص to the end covers two pieces of the screen, with ص between them.
  const auto spans = name.Spans(kSad, kName.size());
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], (std::pair<int, int>{0, sad_left}));
  EXPECT_EQ(spans[1], (std::pair<int, int>{arabic_width, name.Width()}));
  EXPECT_EQ(name.Spans(0, kArabic.size()), (std::vector<std::pair<int, int>>{{0, arabic_width}}));
}

struct EditScriptsFixture : ::testing::Test {
  Parent parent;
  HWND edit = parent.Add("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 210, 31}, 1152,
                         WS_EX_CLIENTEDGE);
  static constexpr int kTextLeft = 4;  // the client edge, the border, then the margin

  void SetUp() override {
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), TRUE);
    SetFocus(edit);
    Pump();
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  void ClickAt(int text_x, bool shift = false) {
    // The edit reads Shift's state as it handles the click, so the click is handled before
    // Shift comes up.
    if (shift) input::KeyDown(VK_SHIFT);
    input::Click(ScreenPoint(edit, kTextLeft + text_x, 10));
    Pump();
    if (shift) input::KeyUp(VK_SHIFT);
    Pump();
  }
  // Whether some pixel of column `text_x` has the selection's highlight colour.
  bool Highlighted(int text_x) {
    const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(edit);
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    const std::uint32_t highlight = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    for (int y = 0; y < pixels.height; ++y) {
      if (pixels.At(kTextLeft + text_x, y) == highlight) return true;
    }
    return false;
  }
};

TEST_F(EditScriptsFixture, ClicksAndSelectionLandOnTheArabicLettersDrawnThere) {
  input::TypeText(kName);
  Pump();
  ASSERT_EQ(WindowText(edit), kName);
  const TextCaret name(GuiFont(), kName);
  const int arabic_width = TextCaret(GuiFont(), kArabic).Width();
  const int sad_left = name.Spans(0, kSad)[0].first;

  ClickAt(arabic_width - 1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
  ClickAt(sad_left + 1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{kSad, kSad}));
  ClickAt(name.Width() + 20, true);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{kSad, static_cast<DWORD>(kName.size())}));

  // The highlight lies over the rest of the Arabic and over ".png", not over ص.
  EXPECT_TRUE(Highlighted(1));
  EXPECT_TRUE(Highlighted(sad_left - 1));
  EXPECT_FALSE(Highlighted((sad_left + arabic_width) / 2));
  EXPECT_TRUE(Highlighted(arabic_width + 1));
  EXPECT_TRUE(Highlighted(name.Width() - 1));
  EXPECT_FALSE(Highlighted(name.Width() + 3));
}

TEST_F(EditScriptsFixture, ADevanagariSyllableIsOneStepAndOneClick) {
  // pha + nukta + o, then ta + o: two syllables.
  const std::string photo = "\xE0\xA4\xAB\xE0\xA4\xBC\xE0\xA5\x8B\xE0\xA4\x9F\xE0\xA5\x8B";
  input::TypeText(photo);
  Pump();
  input::PressKey(VK_HOME);
  input::PressKey(VK_RIGHT);
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{9, 9}));
  const TextCaret caret(GuiFont(), photo);
  const int first = caret.X(9);
  ClickAt(first / 4);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
  ClickAt(first * 3 / 4);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{9, 9}));
}

}  // namespace
