// The open-file dialog's file view at the factor this program runs at (VELLUMARK_SCALE): list
// rows and icons, thumbnail cells and their frames, pictures made at the scaled cell from the
// pictures themselves, and the shared cache's large size for cells over 128 pixels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/api.h"
#include "platform/controls/paint_buffer.h"
#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"
#include "platform/framework/dc.h"
#include "platform/gdi/text_warm_up.h"
#include "platform/testing/testing.h"
#include "platform/thumbnails/cache_names.h"
#include "platform/thumbnails/file_stamp.h"
#include "platform/thumbnails/file_uri.h"
#include "platform/thumbnails/shared_cache.h"
#include "platform/thumbnails/thumbnail_png.h"
#include "platform/window/scale.h"

namespace {

namespace fs = std::filesystem;
using platform::Scaled;
using platform::dialogs::FileView;
using platform::dialogs::IconSide;
using platform::dialogs::IconSize;
using platform::dialogs::ThumbnailEdge;
using platform::dialogs::ThumbnailLayout;
using platform::testing::Pixels;
using platform::thumbnails::ThumbnailImage;

// The colours of the file icons' pixel art: an enlarged icon holds these and nothing between.
const std::set<COLORREF> kIconColours = {RGB(0x80, 0x80, 0x00), RGB(0xFF, 0xE0, 0x70),
                                         RGB(0xFF, 0xFF, 0xFF), RGB(0x80, 0x80, 0x80),
                                         RGB(0x60, 0xA0, 0xE0), RGB(0x30, 0x90, 0x30)};

ThumbnailImage Picture(int side, const std::function<COLORREF(int x, int y)>& colour) {
  ThumbnailImage image;
  image.width = image.height = side;
  image.bgra.resize(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const COLORREF c = colour(x, y);
      std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * side + x) * 4];
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
    }
  }
  return image;
}

void WritePng(const std::string& path, const ThumbnailImage& image) {
  std::ofstream(path, std::ios::binary) << platform::thumbnails::EncodeThumbnailPng(image, {"x", 0, {}});
}

COLORREF Checker(int x, int y) { return (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255); }

// One file view in a window of its own, showing a folder of the test's making, with a shared
// thumbnail cache of its own.
class ScaledFileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless(1800, 1400);
    // fontconfig reads XDG_CACHE_HOME while it starts.
    platform::gdi::WaitForTextWarmUp();
    char pattern[] = "/tmp/scaled_dialogs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/pictures";
    fs::create_directories(folder_);
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    ASSERT_TRUE(platform::dialogs::RegisterFileViewClass());
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "ScaledDialogsParent";
      return RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindowExA(0, "ScaledDialogsParent", "view", WS_POPUP | WS_VISIBLE, 0, 0, 1600,
                              1200, nullptr, nullptr, nullptr, nullptr);
    view_ = CreateWindowExA(WS_EX_CLIENTEDGE, platform::dialogs::kFileViewClassName, "",
                            WS_CHILD | WS_VISIBLE, 0, 0, 1600, 1200, parent_, nullptr, nullptr,
                            nullptr);
    ASSERT_NE(View(), nullptr);
  }

  void TearDown() override {
    DestroyWindow(parent_);
    platform::testing::PumpMessages();
    fs::remove_all(root_);
  }

  FileView* View() const { return platform::dialogs::FileViewOf(view_); }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      platform::testing::PumpMessages();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Shows the folder in the layout of `command` once it has been read; for thumbnails, once
  // every visible cell shows its picture and the shared cache has been written.
  void Show(UINT command) {
    ASSERT_EQ(View()->OpenFolder(folder_), 0);
    ASSERT_TRUE(PumpUntil([&] { return !View()->Listing(); }));
    ASSERT_TRUE(View()->SetViewCommand(command));
    if (command == platform::dialogs::kThumbnailViewCommand) {
      ASSERT_TRUE(PumpUntil([&] {
        const auto* layout = dynamic_cast<const ThumbnailLayout*>(&View()->Layout());
        return layout && layout->VisibleWaiting() == 0 && View()->Thumbnails().Idle();
      }));
    }
    InvalidateRect(view_, nullptr, TRUE);
    UpdateWindow(view_);
    platform::testing::PumpMessages();
  }

  RECT ItemRect(const std::string& name) const {
    return View()->ItemClientRect(View()->Model().FindName(name));
  }
  RECT SquareOf(const std::string& name) const {
    return dynamic_cast<const ThumbnailLayout&>(View()->Layout()).SquareOf(ItemRect(name));
  }

  // The smallest rectangle in `area` holding every pixel that is not the window's colour, and
  // whether all those pixels are icon colours.
  static RECT Drawn(const Pixels& pixels, const RECT& area, bool* only_icon_colours) {
    RECT box{area.right, area.bottom, area.left, area.top};
    *only_icon_colours = true;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const COLORREF c = pixels.ColorAt(x, y);
        if (c == GetSysColor(COLOR_WINDOW)) continue;
        if (!kIconColours.contains(c)) *only_icon_colours = false;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }

  std::string root_;
  std::string folder_;
  HWND parent_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(ScaledFileViewTest, ListRowsHoldWholeScaledIconsOfTheArtsColoursOnly) {
  fs::create_directories(PathOf("folder"));
  std::ofstream(PathOf("notes.txt")) << "text";
  Show(platform::dialogs::kListViewCommand);
  const RECT first = ItemRect("folder"), second = ItemRect("notes.txt");
  const int row = second.top - first.top;
  EXPECT_EQ(row, std::max(IconSide(IconSize::Small), platform::controls::LineHeight(View()->Font())) + Scaled(2));
  EXPECT_EQ(first.left, Scaled(2) + GetSystemMetrics(SM_CXEDGE)) << "the margin inside the edge";

  const Pixels pixels = platform::testing::ReadWindowPixels(view_);
  const int side = IconSide(IconSize::Small);
  EXPECT_EQ(side, Scaled(16));
  const int top = second.top + (row - side) / 2;
  bool only_icon_colours = false;
  // The document's art runs from its top row to its bottom row: its whole height is drawn.
  const RECT drawn = Drawn(pixels, {second.left, second.top, second.left + side, second.bottom},
                           &only_icon_colours);
  EXPECT_TRUE(only_icon_colours) << "no colour mixed by the enlargement";
  EXPECT_EQ(drawn.top, top);
  EXPECT_EQ(drawn.bottom - drawn.top, side);
}

TEST_F(ScaledFileViewTest, ThumbnailCellsAndFramesScaleAndPicturesKeepTheirOwnDetail) {
  // A picture exactly as large as the scaled square, of one-pixel squares: drawn from the
  // picture itself it stays a checkerboard; a 96-pixel thumbnail enlarged would not.
  const int edge = ThumbnailEdge();
  EXPECT_EQ(edge, Scaled(96));
  WritePng(PathOf("checker.png"), Picture(edge, Checker));
  fs::create_directories(PathOf("folder"));
  Show(platform::dialogs::kThumbnailViewCommand);
  EXPECT_EQ(View()->Thumbnails().edge(), edge);

  const RECT square = SquareOf("checker.png");
  const int line = Scaled(1);
  EXPECT_EQ(square.right - square.left, edge + 4 * line);
  EXPECT_EQ(square.bottom - square.top, edge + 4 * line);
  const RECT cell = ItemRect("checker.png");
  EXPECT_GE(cell.right - cell.left, std::max(Scaled(100), edge + 4 * line + 2 * Scaled(4)));

  const Pixels pixels = platform::testing::ReadWindowPixels(view_);
  const int mid = (square.top + square.bottom) / 2;
  // The frame is Scaled(1) thick, then a gap as wide, then the picture.
  for (int i = 0; i < line; ++i) {
    EXPECT_EQ(pixels.ColorAt(square.left + i, mid), GetSysColor(COLOR_BTNSHADOW)) << i;
    EXPECT_EQ(pixels.ColorAt(square.left + line + i, mid), GetSysColor(COLOR_WINDOW)) << i;
  }
  const int left = square.left + 2 * line, top = square.top + 2 * line;
  int wrong = 0;
  for (int y = 0; y < edge; ++y) {
    for (int x = 0; x < edge; ++x) wrong += pixels.ColorAt(left + x, top + y) != Checker(x, y);
  }
  EXPECT_EQ(wrong, 0) << "of " << edge * edge << " checkerboard pixels";

  // The folder's large icon: the whole Scaled(32) art, centred in the square, unmixed.
  const RECT folder_square = SquareOf("folder");
  bool only_icon_colours = false;
  const RECT drawn = Drawn(pixels, folder_square, &only_icon_colours);
  EXPECT_TRUE(only_icon_colours);
  EXPECT_EQ(drawn.right - drawn.left, IconSide(IconSize::Large));
  EXPECT_EQ(IconSide(IconSize::Large), Scaled(32));
}

TEST_F(ScaledFileViewTest, CellsOverA128PixelsTakeAndStoreTheSharedCachesLargeThumbnails) {
  ASSERT_GT(ThumbnailEdge(), platform::thumbnails::kNormalEdge) << "this test runs at 1.5 or more";
  namespace th = platform::thumbnails;
  // A blue photo whose large thumbnail in the shared cache is red and whose normal one green:
  // the cell shows what the large size holds.
  const std::string seeded = PathOf("seeded.png"), fresh = PathOf("fresh.png");
  WritePng(seeded, Picture(300, [](int, int) { return RGB(0, 0, 255); }));
  WritePng(fresh, Picture(300, [](int, int) { return RGB(0, 0, 255); }));
  const std::string cache = th::ThumbnailCacheRoot();
  const th::FileStamp stamp = *th::StampOfReadableFile(seeded);
  th::SharedThumbnailCache(cache, th::CacheSize::kLarge, "test")
      .Store(th::FileUri(seeded), stamp, Picture(256, [](int, int) { return RGB(255, 0, 0); }));
  th::SharedThumbnailCache(cache, th::CacheSize::kNormal, "test")
      .Store(th::FileUri(seeded), stamp, Picture(128, [](int, int) { return RGB(0, 255, 0); }));

  Show(platform::dialogs::kThumbnailViewCommand);
  const Pixels pixels = platform::testing::ReadWindowPixels(view_);
  const RECT square = SquareOf("seeded.png");
  const POINT centre{(square.left + square.right) / 2, (square.top + square.bottom) / 2};
  EXPECT_EQ(pixels.ColorAt(centre.x, centre.y), RGB(255, 0, 0));
  // Filled edge to edge: the 256-pixel thumbnail brought down to the cell, not a 128 one.
  const int inside = square.left + 2 * Scaled(1);
  EXPECT_EQ(pixels.ColorAt(inside, centre.y), RGB(255, 0, 0));
  EXPECT_EQ(pixels.ColorAt(inside + ThumbnailEdge() - 1, centre.y), RGB(255, 0, 0));

  // The picture made here is shared at the large size only.
  const std::string name = th::ThumbnailFileName(th::FileUri(fresh));
  EXPECT_TRUE(fs::exists(cache + "/large/" + name));
  EXPECT_FALSE(fs::exists(cache + "/normal/" + name));
  const auto stored = th::ReadThumbnailPng(cache + "/large/" + name);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->image.width, 256);
}

// Programs on the layer frame their panes with CDC::Draw3dRect: its lines keep their weight.
TEST(ScaledFrameworkTest, Draw3dRectLinesAreScaledOnePixelThick) {
  platform::testing::StartHeadless();
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 40;
  info.bmiHeader.biHeight = -40;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT all{0, 0, 40, 40};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const COLORREF light = RGB(255, 0, 0), dark = RGB(0, 0, 255), white = RGB(255, 255, 255);
  CDC::FromHandle(memory)->Draw3dRect(4, 4, 30, 30, light, dark);  // x and y 4 to 33

  const int line = Scaled(1);
  ASSERT_GT(line, 1);
  // Across each side, from outside in: the line's colour `line` pixels deep, then nothing.
  for (int i = 0; i < line; ++i) {
    EXPECT_EQ(GetPixel(memory, 15, 4 + i), light) << "top " << i;
    EXPECT_EQ(GetPixel(memory, 4 + i, 15), light) << "left " << i;
    EXPECT_EQ(GetPixel(memory, 15, 33 - i), dark) << "bottom " << i;
    EXPECT_EQ(GetPixel(memory, 33 - i, 15), dark) << "right " << i;
  }
  EXPECT_EQ(GetPixel(memory, 15, 4 + line), white);
  EXPECT_EQ(GetPixel(memory, 4 + line, 15), white);
  EXPECT_EQ(GetPixel(memory, 15, 33 - line), white);
  EXPECT_EQ(GetPixel(memory, 33 - line, 15), white);
  // The top-right and bottom-left corners belong to the dark sides, whole.
  EXPECT_EQ(GetPixel(memory, 33 - line + 1, 4), dark);
  EXPECT_EQ(GetPixel(memory, 4, 33 - line + 1), dark);
  EXPECT_EQ(GetPixel(memory, 33 - line, 4), light);
  EXPECT_EQ(GetPixel(memory, 4, 33 - line), light);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace
