// The preview pane's painter: the empty sunken frame, and the kept picture, which must give the
// pane exactly the pixels a fresh DrawImageFile gives, and only while the file and the box are
// what it was drawn from.
#include "filedialog/preview_pane.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "filedialog/image_renderer.h"
#include "platform/api.h"
#include "platform/testing/testing.h"
#include "test_pictures.h"

namespace vellumark {
namespace {

using platform::testing::Pixels;
using platform::testing::ReadWindowPixels;

// A popup window standing in for the pane; `with_picture` paints it the way the dialog's
// painter would without any keeping: the empty pane, then DrawImageFile.
class Pane {
 public:
  Pane(int x, int side) {
    window_ = CreateWindowExA(0, "PreviewPaneTest", "", WS_POPUP | WS_VISIBLE, x, 0, side, side,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    platform::testing::PumpMessages();
  }
  ~Pane() { DestroyWindow(window_); }
  HWND hwnd() const { return window_; }
  RECT Box() const {
    RECT r{};
    GetClientRect(window_, &r);
    return r;
  }
  // Runs `draw` on the pane's context after the empty pane; returns its result.
  int Paint(const std::function<int(HDC, const RECT&)>& draw) {
    HDC dc = GetDC(window_);
    const RECT box = Box();
    DrawEmptyPane(dc, box);
    const int result = draw(dc, box);
    ReleaseDC(window_, dc);
    return result;
  }
  Pixels Read() const { return ReadWindowPixels(window_); }

 private:
  HWND window_ = nullptr;
};

class PreviewPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless(1024, 768);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PreviewPaneTest";
    RegisterClassExA(&wc);
  }

  // The pixels the Part's painter gives for `path` in a pane of `side`.
  Pixels Reference(const std::string& path, int side) {
    Pane reference(500, side);
    reference.Paint([&](HDC dc, const RECT& box) { return DrawImageFile(path.c_str(), dc, &box); });
    return reference.Read();
  }

  int DrawKept(Pane& pane, const std::string& path) {
    return pane.Paint([&](HDC dc, const RECT& box) { return cache_.Draw(path.c_str(), dc, box); });
  }

  testing::TempFolder folder_;
  PreviewCache cache_;
};

TEST_F(PreviewPaneTest, EmptyPaneIsAFaceWithASunkenBorder) {
  Pane pane(0, 40);
  pane.Paint([](HDC, const RECT&) { return 0; });
  const Pixels p = pane.Read();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(p.ColorAt(20, 20), face);
  EXPECT_EQ(p.ColorAt(0, 0), shadow);
  EXPECT_EQ(p.ColorAt(0, 38), shadow);
  EXPECT_EQ(p.ColorAt(38, 0), shadow);
  EXPECT_EQ(p.ColorAt(39, 0), highlight);
  EXPECT_EQ(p.ColorAt(0, 39), highlight);
  EXPECT_EQ(p.ColorAt(39, 39), highlight);
}

struct Step {
  const char* what;
  std::function<void()> change;  // done to the file before the paint
  const std::string* path;
  int side;
  int result;
  bool decoded;  // false: drawn from the kept picture
};

TEST_F(PreviewPaneTest, KeptPictureIsDrawnOnlyWhileFileAndBoxAreUnchanged) {
  const std::string photo = folder_.File("photo.png");
  const std::string other = folder_.File("other.jpg");
  const std::string broken = folder_.File("broken.png");
  testing::WriteQuadrants(photo, 800, 600);
  testing::WritePicture(other, 600, 800, "gradient:red-blue");
  testing::WriteText(broken, "not a picture");
  const auto nothing = [] {};
  const auto set_modified = [&photo](long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
  };

  const Step steps[] = {
      {"first paint", nothing, &photo, 276, 1, true},
      {"the same again", nothing, &photo, 276, 1, false},
      {"and again", nothing, &photo, 276, 1, false},
      {"rewritten with another picture",
       [&] { testing::WritePicture(photo, 640, 480, "gradient:yellow-navy"); }, &photo, 276, 1,
       true},
      {"same contents, another modification time", [&] { set_modified(1000000000); }, &photo,
       276, 1, true},
      {"unchanged once more", nothing, &photo, 276, 1, false},
      {"another file", nothing, &other, 276, 1, true},
      {"back to the first: only the last is kept", nothing, &photo, 276, 1, true},
      {"a larger box", nothing, &photo, 300, 1, true},
      {"the larger box again", nothing, &photo, 300, 1, false},
      {"the file removed", [&] { std::filesystem::remove(photo); }, &photo, 300, 0, true},
      {"a file that is not a picture", nothing, &broken, 300, 0, true},
      {"is read again each time", nothing, &broken, 300, 0, true},
  };
  Pane small(0, 276);
  Pane large(0, 300);
  int decodes = 0;
  int reuses = 0;
  for (const Step& step : steps) {
    step.change();
    Pane& pane = step.side == 276 ? small : large;
    EXPECT_EQ(DrawKept(pane, *step.path), step.result) << step.what;
    (step.decoded ? decodes : reuses) += 1;
    EXPECT_EQ(cache_.decodes(), decodes) << step.what;
    EXPECT_EQ(cache_.reuses(), reuses) << step.what;
    const Pixels expected = Reference(*step.path, step.side);
    const Pixels actual = pane.Read();
    ASSERT_EQ(actual.width, expected.width) << step.what;
    EXPECT_TRUE(actual.bgrx == expected.bgrx) << step.what;
  }
}

}  // namespace
}  // namespace vellumark
