// DrawImageFile into headless windows: where the picture lands, what it looks like, and that
// every failure leaves the window's pixels as they were.
#include "filedialog/image_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/api.h"
#include "platform/testing/testing.h"
#include "test_pictures.h"
#include "tests/support/special_files.h"

namespace vellumark {
namespace {

using platform::testing::Pixels;
using platform::testing::ReadWindowPixels;

// FirstStrayPixel recognises a drawn pixel only by its having changed, so a picture that produced
// this colour would be reported as not drawn.
constexpr COLORREF kBackground = RGB(201, 13, 177);  // a colour no test picture produces

// Dividing by 257 brings a 16-bit quantum down to a byte: 65535 / 257 = 255, and 32896 / 257 =
// 128.
COLORREF Color(const char* hex) {
  const Magick::Color c(hex);
  return RGB(static_cast<BYTE>(c.redQuantum() / 257), static_cast<BYTE>(c.greenQuantum() / 257),
             static_cast<BYTE>(c.blueQuantum() / 257));
}

// Right and bottom are exclusive, as in GDI rectangles: a rectangle from row 34 to 241 holds rows
// 34 to 240, which makes 207 rows.
bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Empty when every pixel outside `drawn` is as before and every pixel inside changed;
// otherwise the first pixel that is not, to be printed.
std::optional<std::string> FirstStrayPixel(const Pixels& before, const Pixels& after,
                                           const RECT& drawn) {
  // Both captures must have the same size, because the bounds of `after` are also used to index
  // `before`.
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const bool changed = after.At(x, y) != before.At(x, y);
      // One comparison catches both mistakes: a changed pixel outside the rectangle and an
      // untouched pixel inside it.
      if (changed != Inside(drawn, x, y)) {
        std::ostringstream out;
        out << "pixel " << x << "," << y << (changed ? " changed" : " not drawn") << ": "
            << std::hex << after.At(x, y);
        return out.str();
      }
    }
  }
  return std::nullopt;
}

class ImageRendererTest : public ::testing::Test {
 protected:
  // The order matters: the headless screen has to exist before the window, and the background goes
  // on last, so that a test's first capture holds kBackground throughout the client area.
  void SetUp() override {
    platform::testing::StartHeadless(800, 600);
    WNDCLASSEXA wc{};
    // The zeroed structure leaves the class without a background brush, so the default procedure's
    // erasing does not paint over what Fill puts down.
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RendererTestWindow";
    RegisterClassExA(&wc);  // fails harmlessly when an earlier test registered it
    window_ = CreateWindowExA(0, "RendererTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 320,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    // Messages left over from creating and showing the window are handled here, before the fill,
    // and not in the middle of a test.
    platform::testing::PumpMessages();
    dc_ = GetDC(window_);
    ASSERT_NE(dc_, nullptr);
    Fill(window_);
  }
  // GoogleTest calls this even when an ASSERT in SetUp failed, hence the null checks. The context
  // goes back before its window is destroyed.
  void TearDown() override {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
    if (window_ != nullptr) DestroyWindow(window_);
  }

  // Works through a context of its own, so the state of `dc_`, which the tests hand to the
  // renderer, is not touched.
  static void Fill(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(kBackground);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }

  testing::TempFolder folder_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(ImageRendererTest, DrawsThePictureFittedCentredAndUpright) {
  const std::string path = folder_.File("quadrants.png");
  testing::WriteQuadrants(path, 800, 600);
  const Pixels before = ReadWindowPixels(window_);

  // The offset of 50, 20 shows up any code that takes the box's width for its right edge or
  // forgets to add its origin.
  const RECT box{50, 20, 326, 296};  // 276 × 276, away from the origin
  EXPECT_EQ(DrawImageFile(path.c_str(), dc_, &box), 1);

  // 800 × 600 fits as 276 × 207, 34 pixels down.
  const RECT fitted{50, 54, 326, 261};
  const Pixels after = ReadWindowPixels(window_);
  EXPECT_EQ(FirstStrayPixel(before, after, fitted), std::nullopt);
  // Quadrant centres, away from where the resize blends neighbours.
  EXPECT_EQ(after.ColorAt(50 + 69, 54 + 52), Color(testing::kTopLeft));
  // A fitted quadrant is 138 wide and 103.5 high, so the centres lie at 69 and 138 + 69 = 207
  // across, and at about 52 and 155 down.
  EXPECT_EQ(after.ColorAt(50 + 207, 54 + 52), Color(testing::kTopRight));
  EXPECT_EQ(after.ColorAt(50 + 69, 54 + 155), Color(testing::kBottomLeft));
  EXPECT_EQ(after.ColorAt(50 + 207, 54 + 155), Color(testing::kBottomRight));
}

// An SVG drawing is drawn at its fitted size, by the drawing the conversion uses.
TEST_F(ImageRendererTest, DrawingIsDrawnAtItsFittedSize) {
  const std::string path = folder_.File("quadrants.svg");
  // 80 × 60 has the same 4:3 shape as the 800 × 600 picture, so the same fitted rectangle is
  // expected. Only two opposite quadrants are painted.
  testing::WriteText(path, std::string("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>") +
                               "<rect width='40' height='30' fill='" + testing::kTopLeft + "'/>" +
                               "<rect x='40' y='30' width='40' height='30' fill='" +
                               testing::kBottomRight + "'/></svg>");
  const Pixels before = ReadWindowPixels(window_);

  const RECT box{50, 20, 326, 296};
  EXPECT_EQ(DrawImageFile(path.c_str(), dc_, &box), 1);

  const RECT fitted{50, 54, 326, 261};
  const Pixels after = ReadWindowPixels(window_);
  // This covers the two unpainted quadrants as well: they too must come out in something other
  // than the window's background.
  EXPECT_EQ(FirstStrayPixel(before, after, fitted), std::nullopt);
  EXPECT_EQ(after.ColorAt(50 + 69, 54 + 52), Color(testing::kTopLeft));
  EXPECT_EQ(after.ColorAt(50 + 207, 54 + 155), Color(testing::kBottomRight));
}

TEST_F(ImageRendererTest, LargeJpegIsDrawnAsTheWholePictureWouldBe) {
  // Large enough to be decoded at a reduced scale; the drawn rectangle must not move for it.
  const std::string path = folder_.File("photo.jpg");
  testing::WriteQuadrants(path, 2400, 1800);
  const Pixels before = ReadWindowPixels(window_);

  // 2400 × 1800 is again 4:3: 276 wide, 207 high and (276 - 207) / 2 = 34 down.
  const RECT box{0, 0, 276, 276};
  EXPECT_EQ(DrawImageFile(path.c_str(), dc_, &box), 1);

  const Pixels after = ReadWindowPixels(window_);
  EXPECT_EQ(FirstStrayPixel(before, after, RECT{0, 34, 276, 241}), std::nullopt);
  // JPEG moves colours a little; each quadrant stays near its colour.
  const auto near = [](COLORREF a, COLORREF b) {
    // The channel values are promoted to int before the subtraction, so a difference can be
    // negative and std::abs gives the true distance.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 6 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 6 && std::abs(GetBValue(a) - GetBValue(b)) <= 6;
  };
  EXPECT_TRUE(near(after.ColorAt(69, 34 + 52), Color(testing::kTopLeft)));
  EXPECT_TRUE(near(after.ColorAt(207, 34 + 52), Color(testing::kTopRight)));
  EXPECT_TRUE(near(after.ColorAt(69, 34 + 155), Color(testing::kBottomLeft)));
  EXPECT_TRUE(near(after.ColorAt(207, 34 + 155), Color(testing::kBottomRight)));
}

TEST_F(ImageRendererTest, TransparentPixelsShowTheColoursStoredInThem) {
  const std::string path = folder_.File("bands.png");
  testing::WriteTransparentBands(path);

  const RECT box{10, 10, 286, 286};  // the picture's own size: the resize keeps every pixel
  EXPECT_EQ(DrawImageFile(path.c_str(), dc_, &box), 1);

  const Pixels after = ReadWindowPixels(window_);
  EXPECT_EQ(after.ColorAt(10 + 40, 100), RGB(0xFF, 0x80, 0x00)) << "opaque band";
  // Alpha plays no part in the result: neither the window's background nor a blend with it may
  // appear, and the half transparent band below likewise keeps its full stored colour.
  EXPECT_EQ(after.ColorAt(10 + 130, 100), RGB(0x00, 0x80, 0xFF)) << "transparent band";
  EXPECT_EQ(after.ColorAt(10 + 230, 100), RGB(0x20, 0xC0, 0x40)) << "half transparent band";
}

TEST_F(ImageRendererTest, WithoutABoxTheWindowsWholeClientAreaIsTheBox) {
  // A child window at 30, 40 with a 200 × 100 client area: a square picture fits as
  // 100 × 100, 50 pixels in from the child's left.
  HWND child = CreateWindowExA(0, "RendererTestWindow", "", WS_CHILD | WS_VISIBLE, 30, 40, 200,
                               100, window_, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  platform::testing::PumpMessages();
  // The parent has no WS_CLIPCHILDREN style, so filling it also covers the child's area. The
  // capture of the old pixels has to come after this.
  Fill(window_);
  const std::string path = folder_.File("square.png");
  testing::WriteQuadrants(path, 100, 100);
  const Pixels before = ReadWindowPixels(window_);

  HDC child_dc = GetDC(child);
  // The child's context has its origin at the child's client corner, while the captures are of the
  // parent. The picture's left edge is therefore expected at 30 + 50 = 80 and its top at 40.
  EXPECT_EQ(DrawImageFile(path.c_str(), child_dc, nullptr), 1);
  ReleaseDC(child, child_dc);

  const Pixels after = ReadWindowPixels(window_);
  EXPECT_EQ(FirstStrayPixel(before, after, RECT{80, 40, 180, 140}), std::nullopt);
  EXPECT_EQ(after.ColorAt(80 + 25, 40 + 25), Color(testing::kTopLeft));
  EXPECT_EQ(after.ColorAt(80 + 75, 40 + 75), Color(testing::kBottomRight));
  DestroyWindow(child);
}

TEST_F(ImageRendererTest, FailuresReturnZeroAndLeaveThePixels) {
  testing::WriteQuadrants(folder_.File("good.png"), 80, 60);
  testing::WriteText(folder_.File("fake.jpg"), "not a picture at all\n");
  testing::WriteText(folder_.File("empty.png"), "");
  // The table below keeps bare pointers from c_str(), so these strings need names and must live
  // until the loop has ended.
  const std::string good = folder_.File("good.png");
  const std::string missing = folder_.File("missing.png");
  const std::string fake = folder_.File("fake.jpg");
  const std::string empty = folder_.File("empty.png");
  const RECT box{0, 0, 276, 276};

  HDC memory = CreateCompatibleDC(dc_);  // a context of no window
  struct FailureCase {
    const char* what;
    const char* path;
    HDC dc;
    // Null asks for the client area of the context's window, which a memory context does not have.
    const RECT* box;
  };
  const FailureCase cases[] = {
      {"no device context", good.c_str(), nullptr, &box},
      {"null path", nullptr, dc_, &box},
      {"empty path", "", dc_, &box},
      {"missing file", missing.c_str(), dc_, &box},
      {"folder", folder_.Path().c_str(), dc_, &box},
      {"root folder", "/", dc_, &box},
      {"contents that are no picture", fake.c_str(), dc_, &box},
      {"empty file", empty.c_str(), dc_, &box},
      {"no box and no window to take one from", good.c_str(), memory, nullptr},
  };
  // A single capture serves all the cases, so pixels spoiled by one of them also make the later
  // ones fail.
  const Pixels before = ReadWindowPixels(window_);
  for (const FailureCase& c : cases) {
    EXPECT_EQ(DrawImageFile(c.path, c.dc, c.box), 0) << c.what;
    const Pixels after = ReadWindowPixels(window_);
    EXPECT_EQ(after.bgrx, before.bgrx) << c.what;
  }
  DeleteDC(memory);
}

TEST_F(ImageRendererTest, FifosSocketsAndDevicesReturnZeroWithoutBeingOpened) {
  const testsupport::SpecialFiles special;
  // The watch starts before the first draw, so that an opening by any of the calls below is
  // counted. Being declared after `special`, it is destroyed before the files it watches.
  testsupport::FifoReaderWatch watch(special.fifo());
  const RECT box{0, 0, 276, 276};
  const Pixels before = ReadWindowPixels(window_);
  for (const testsupport::SpecialFile& file : special.all()) {
    // The return value alone would not show whether a file had been opened first; the reader count
    // after the loop settles that for the FIFO.
    EXPECT_EQ(DrawImageFile(file.path.c_str(), dc_, &box), 0) << file.what;
    EXPECT_EQ(ReadWindowPixels(window_).bgrx, before.bgrx) << file.what;
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
}

TEST_F(ImageRendererTest, LibraryErrorAfterTheReadReturnsZeroAndDrawsNothing) {
  const std::string path = folder_.File("small.png");
  testing::WriteQuadrants(path, 80, 60);
  const Pixels before = ReadWindowPixels(window_);

  // The picture reads, but enlarging it past the width limit makes the resize throw.
  const Magick::MagickSizeType width_limit = Magick::ResourceLimits::width();
  // The limit holds for the whole process. It is lowered only after the picture has been written,
  // and put back before the results are checked, so that later tests run with the old value.
  Magick::ResourceLimits::width(1000);
  // 80 × 60 fits this box exactly as 4000 × 3000, four times the permitted width, while the 80
  // pixels read from the file stay well under it.
  const RECT huge_box{0, 0, 4000, 3000};
  const int result = DrawImageFile(path.c_str(), dc_, &huge_box);
  Magick::ResourceLimits::width(width_limit);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadWindowPixels(window_).bgrx, before.bgrx);
}

TEST_F(ImageRendererTest, WarningWhileReadingIsDroppedAndThePictureDrawn) {
  // A JPEG cut short reads with a corrupt-image warning; its rows up to the cut are decoded.
  const std::string whole = folder_.File("whole.jpg");
  testing::WriteQuadrants(whole, 1200, 900);
  std::ifstream in(whole, std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the whole file is read. Binary mode keeps
  // the JPEG bytes as they are.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string cut = folder_.File("cut.jpg");
  testing::WriteText(cut, bytes.substr(0, bytes.size() * 3 / 4));

  const RECT box{0, 0, 276, 276};
  EXPECT_EQ(DrawImageFile(cut.c_str(), dc_, &box), 1);
  const Pixels after = ReadWindowPixels(window_);
  // Row 52 of 207 is about a quarter of the way down the picture. Only a change from the
  // background is asked for, since the test is about drawing at all and not about exact colours.
  EXPECT_NE(after.ColorAt(69, 34 + 52), kBackground);
}

// Calls the two drawing steps directly with an image in memory, so no file reading is involved in
// the outcome.
TEST_F(ImageRendererTest, StepsRefuseMissingInputsAndEmptyBoxes) {
  Magick::Image image(Magick::Geometry(80, 60), Magick::Color("red"));
  const Pixels before = ReadWindowPixels(window_);
  const RECT box{0, 0, 276, 276};
  // The refusals return false, unlike the empty boxes further down, which return true although
  // they draw nothing either.
  EXPECT_FALSE(DrawImageFitted(nullptr, dc_, box));
  EXPECT_FALSE(DrawImageFitted(&image, nullptr, box));
  EXPECT_FALSE(DrawImageScaled(image, nullptr, box));
  // A box without width or height holds no picture: nothing drawn, not a failure.
  EXPECT_TRUE(DrawImageScaled(image, dc_, RECT{100, 100, 100, 100}));
  EXPECT_TRUE(DrawImageScaled(image, dc_, RECT{100, 100, 100, 200}));
  // The right edge lies left of the left edge, a width of -50, which counts as empty just like a
  // width of 0.
  EXPECT_TRUE(DrawImageScaled(image, dc_, RECT{100, 100, 50, 200}));
  EXPECT_EQ(ReadWindowPixels(window_).bgrx, before.bgrx);

  // The same image and context do draw once nothing is missing, so the refusals above came from
  // the null arguments. The fitted picture covers rows 34 to 240, which include the sampled row
  // 138.
  EXPECT_TRUE(DrawImageFitted(&image, dc_, box));
  EXPECT_EQ(ReadWindowPixels(window_).ColorAt(138, 138), RGB(255, 0, 0));
}

}  // namespace
}  // namespace vellumark
