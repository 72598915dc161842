// The file view's thumbnail layout in the open-file dialog: pictures in their cells, the shared
// cache on the next visit, a folder left behind, input while pictures are made, and a
// screenshot of a folder of photos for a person to look at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "open_dialog_support.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"
#include "platform/dialogs/thumbnail_bitmap.h"
#include "platform/gdi/text_warm_up.h"
#include "platform/thumbnails/file_uri.h"
#include "tests/filedialog/test_pictures.h"

namespace open_dialog_test {
namespace {

using platform::dialogs::kThumbnailEdge;
using platform::dialogs::ThumbnailLayout;
using platform::testing::Click;
using platform::testing::DoubleClick;
using platform::testing::PressKey;
using platform::testing::TypeText;

// Sent as WM_COMMAND straight to the view's window. The first switches it to thumbnails, the
// second back to the list it starts with.
constexpr UINT kThumbnails = 28717;
constexpr UINT kList = 28715;

// Null when the frame has no view yet or the view is in another layout, since the cast tests the
// layout's real type. AllShown relies on that null; the other helpers and steps use the result
// unchecked, so they may run only after ShowThumbnails has taken effect.
const ThumbnailLayout* ThumbnailsOf(HWND frame) {
  const platform::dialogs::FileView* view = ViewOf(frame);
  return view ? dynamic_cast<const ThumbnailLayout*>(&view->Layout()) : nullptr;
}

// SendMessageA returns only once the view has handled the command, so a caller may look at the new
// layout in its very next statement, as SwitchingViewsKeepsTheSelectionInSight does.
void ShowThumbnails(HWND frame) { SendMessageA(GetDlgItem(frame, lst2), WM_COMMAND, kThumbnails, 0); }

// Every visible cell shows what it will show, and the workers have stored what they made.
bool AllShown(HWND frame) {
  // Scripts poll this from their waiting steps, so a view still in the list layout has to give
  // false and not a null dereference. A layout also proves that there is a view for the second
  // ViewOf. VisibleWaiting covers the cells in sight, Idle the work behind them.
  const ThumbnailLayout* layout = ThumbnailsOf(frame);
  return layout && layout->VisibleWaiting() == 0 && ViewOf(frame)->Thumbnails().Idle();
}

int ItemNamed(HWND frame, const std::string& name) { return ViewOf(frame)->Model().FindName(name); }

// The number in a path ending in "pNNN.png".
int ItemIndex(const std::string& path) {
  // For ".../p042.png" the last seven characters are "042.png"; three of them give "042", which
  // atoi reads as decimal 42. A path shorter than seven characters would wrap the start position
  // and make substr throw.
  return std::atoi(path.substr(path.size() - 7, 3).c_str());
}

// The middle of the picture square of the item named `name`, in the view's client coordinates.
POINT SquareCentre(HWND frame, const std::string& name) {
  // The name must be in the folder, as the index FindName gives is used unchecked. The rectangle
  // depends on the scroll position, so the point holds only until the view scrolls again.
  const RECT cell = ViewOf(frame)->ItemClientRect(ItemNamed(frame, name));
  const RECT square = ThumbnailsOf(frame)->SquareOf(cell);
  return {(square.left + square.right) / 2, (square.top + square.bottom) / 2};
}

// The view's pixels with the item named `name` scrolled into sight, and the middle of its
// picture square.
struct Cell {
  // Both members belong to one scroll position: the pixels are read and the centre worked out with
  // no scrolling between them. A Cell therefore stays usable after the view has scrolled on or the
  // dialog has closed.
  platform::testing::Pixels pixels;
  POINT centre{};
  // Offsets count from the centre of the square, to the right and downwards, so a test can name
  // points of a picture without knowing where its cell lies.
  COLORREF At(int dx, int dy) const { return pixels.ColorAt(centre.x + dx, centre.y + dy); }
};

Cell CellOf(HWND frame, const std::string& name) {
  HWND view = GetDlgItem(frame, lst2);
  // The order matters: scrolling decides where the cell is, UpdateWindow paints what the scrolling
  // left invalid at once, and only then are the pixels read. Without the update the picture could
  // still be that of the old position.
  ViewOf(frame)->ScrollIntoView(ItemNamed(frame, name));
  UpdateWindow(view);
  return {platform::testing::ReadWindowPixels(view), SquareCentre(frame, name)};
}

// Grows the dialog by dx × dy as the program's own dialog does: the frame, the hidden list box
// that the view follows, and every control below the list box moved down.
void Enlarge(HWND frame, int dx, int dy) {
  // The positions are all read before anything is moved, since each new place is worked out from
  // an old one. GetWindowRect gives screen coordinates, while child windows are placed in the
  // frame's client coordinates, hence the mapping.
  HWND list = GetDlgItem(frame, lst1);
  RECT box;
  GetWindowRect(list, &box);
  MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&box), 2);
  std::vector<std::pair<HWND, RECT>> below;
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    // A control counts as below when its top is at or under the list box's old bottom edge; one
    // beside the list box stays where it is. Children with the id 0 are left alone.
    if (GetDlgCtrlID(child) != 0 && r.top >= box.bottom) below.emplace_back(child, r);
  }
  RECT outer;
  GetWindowRect(frame, &outer);
  // SWP_NOMOVE makes the two zeros for the position meaningless: the frame and the list box grow
  // to the right and downwards from where they are.
  SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
               SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(list, nullptr, 0, 0, box.right - box.left + dx, box.bottom - box.top + dy,
               SWP_NOMOVE | SWP_NOZORDER);
  for (const auto& [child, r] : below) {
    // Only the vertical place changes. With dy 200 a button at top 300 goes to 700 less 200, that
    // is 500, with its left edge and size as before.
    MoveWindow(child, r.left, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

::testing::AssertionResult Near(COLORREF got, COLORREF want, int tolerance) {
  // The channel that differs most decides. RGB(250, 3, 0) against RGB(255, 0, 0) differs by 5, 3
  // and 0, so it passes with a tolerance of 5 and fails with 4. The channel values are widened to
  // int before the subtraction, so a negative difference survives until abs.
  const int d = std::max({std::abs(GetRValue(got) - GetRValue(want)),
                          std::abs(GetGValue(got) - GetGValue(want)),
                          std::abs(GetBValue(got) - GetBValue(want))});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  // A COLORREF holds red in its lowest byte, so pure red is printed as 0xff and pure blue as
  // 0xff0000.
  return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not near 0x" << want;
}

// A picture's transparent parts show the view's background.
TEST(CompositeRowTest, AlphaBlendsOverTheBackground) {
  // Each pixel is blue, green, red, alpha. The first is opaque and stays, the second is
  // transparent and becomes the background, the third is red at 128 of 255. Its red is (255 × 128
  // + 200 × 127) / 255, about 227.6, so 228; blue is 50 × 127 / 255, about 24.9, so 25. The fourth
  // byte comes out as 0.
  const std::uint8_t bgra[] = {10, 20, 30, 255,  10, 20, 30, 0,  0, 0, 255, 128};
  std::uint8_t bgrx[12] = {};
  platform::dialogs::CompositeRow(bgrx, bgra, 3, RGB(200, 100, 50));
  const std::uint8_t expected[] = {10, 20, 30, 0,  50, 100, 200, 0,  25, 50, 228, 0};
  EXPECT_TRUE(std::equal(std::begin(bgrx), std::end(bgrx), std::begin(expected)));
}

class ThumbnailViewTest : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    // Nothing here may touch the real user's cache; each test starts with an empty one.
    // fontconfig reads XDG_CACHE_HOME while it starts.
    platform::gdi::WaitForTextWarmUp();
    // This changes the environment of the whole process and must not overlap a getenv on another
    // thread, so it comes after the wait. The 1 replaces a value that is already set.
    setenv("XDG_CACHE_HOME", cache_.Path().c_str(), 1);
  }
  void TearDown() override {
    // The observers the tests install hold references to local variables of the test body, so none
    // may be left in place for the next test.
    platform::dialogs::SetThumbnailDecodeObserver(nullptr);
    OpenDialogTest::TearDown();
  }

  // GoogleTest builds a new fixture object for each test, which is what gives each its own folder.
  // As a member it outlives the test body and with it the dialog's run.
  vellumark::testing::TempFolder cache_;
};

TEST_F(ThumbnailViewTest, EachCellShowsItsPictureFittedAndCentred) {
  TestTree tree;
  tree.Folder("sub");
  vellumark::testing::WritePicture(tree.Path("a-red.png"), 400, 300, "xc:#FF0000");
  vellumark::testing::WritePicture(tree.Path("b-green.jpg"), 300, 400, "xc:#00FF00");
  vellumark::testing::WritePicture(tree.Path("c-blue.bmp"), 20, 10, "xc:#0000FF");
  vellumark::testing::WriteQuadrants(tree.Path("d-quadrants.png"), 200, 200);
  tree.File("e-broken.jpg", "not a picture at all");
  tree.File("notes.txt", "shopping list");
  OpenRun run;
  run.initial_dir = tree.Path();
  // The script only collects; the expectations come after RunOpenDialog has returned. Cells and
  // statistics are copied out before Escape, because the view they come from goes away with the
  // dialog.
  std::map<std::string, Cell> cells;
  platform::thumbnails::ThumbnailStats stats;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .When(AllShown, [&](HWND f) {
        for (const char* name : {"sub", "a-red.png", "b-green.jpg", "c-blue.bmp", "d-quadrants.png",
                                 "e-broken.jpg", "notes.txt"}) {
          cells[name] = CellOf(f, name);
        }
        stats = ViewOf(f)->Thumbnails().Stats();
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  // Stops here if the script never got to its second step. Otherwise the lookups below would add
  // empty cells to the map and compare pixels that were never read.
  ASSERT_EQ(cells.size(), 7U);
  const COLORREF white = GetSysColor(COLOR_WINDOW);
  const auto at = [&](const char* name, int dx, int dy) { return cells[name].At(dx, dy); };
  // 400 × 300 fills the width: 96 × 72.
  EXPECT_TRUE(Near(at("a-red.png", 0, 0), RGB(255, 0, 0), 2));
  // At 96 × 72 the picture reaches 48 to each side and 36 up and down, so (-46, 34) is just inside
  // a corner and (0, -40) just above the top edge. The JPEG gets a wider tolerance as its
  // compression is lossy.
  EXPECT_TRUE(Near(at("a-red.png", -46, 34), RGB(255, 0, 0), 2));
  EXPECT_EQ(at("a-red.png", 0, -40), white);
  // 300 × 400 fills the height: 72 × 96.
  EXPECT_TRUE(Near(at("b-green.jpg", 0, 45), RGB(0, 255, 0), 16));
  EXPECT_EQ(at("b-green.jpg", -40, 0), white);
  // 20 × 10 stays 20 × 10.
  EXPECT_TRUE(Near(at("c-blue.bmp", -9, -4), RGB(0, 0, 255), 2));
  // A small picture is not enlarged. It ends 10 to the side and 5 below the centre, so 12 and 7
  // are already background.
  EXPECT_EQ(at("c-blue.bmp", -12, 0), white);
  EXPECT_EQ(at("c-blue.bmp", 0, 7), white);
  // The quadrants in their places.
  EXPECT_TRUE(Near(at("d-quadrants.png", -24, -24), RGB(255, 0, 0), 2));
  // 200 × 200 is reduced to 96 × 96, which makes each quadrant 48 wide; 24 from the centre is the
  // middle of one, well away from the blended edges.
  EXPECT_TRUE(Near(at("d-quadrants.png", 24, -24), RGB(0, 0, 255), 2));
  EXPECT_TRUE(Near(at("d-quadrants.png", -24, 24), RGB(0, 255, 0), 2));
  EXPECT_TRUE(Near(at("d-quadrants.png", 24, 24), RGB(255, 255, 255), 2));
  // The file without a picture shows the document icon that a text file shows.
  for (int dy = -16; dy < 16; ++dy) {
    for (int dx = -16; dx < 16; ++dx) {
      // The first differing pixel ends the test; otherwise a wrong icon could report up to 1024
      // failures.
      ASSERT_EQ(at("e-broken.jpg", dx, dy), at("notes.txt", dx, dy)) << dx << "," << dy;
    }
  }
  // Equal pixels alone would also be found if both cells were blank. That the folder's cell
  // differs shows that something was drawn.
  EXPECT_NE(at("e-broken.jpg", 0, 0), at("sub", 0, 0));
  // Pictures by name only: the text file and the folder are never read.
  EXPECT_EQ(stats.decodes, 5U);
  // Four pictures and the broken one make the five decodes. The failed one leaves a record in the
  // cache, in a folder for this program and version, under a name made from the file's URI.
  // AllShown waited for idle workers, so the record has been written by now.
  const std::string failure = cache_.Path() + "/thumbnails/fail/vellumark-" VELLUMARK_VERSION "/" +
                              platform::thumbnails::ThumbnailFileName(
                                  platform::thumbnails::FileUri(tree.Path("e-broken.jpg")));
  EXPECT_TRUE(std::filesystem::exists(failure)) << failure;
}

TEST_F(ThumbnailViewTest, NextVisitReadsTheCacheAndAChangedFileIsMadeAgain) {
  TestTree tree;
  for (const char* name : {"one.png", "two.png", "three.png"}) {
    vellumark::testing::WritePicture(tree.Path(name), 120, 90, "xc:#FF0000");
  }
  // Each call opens and closes a dialog of its own, so the second visit starts with a new view and
  // has to go to the cache on disk for the pictures made by the first.
  const auto visit = [&](platform::thumbnails::ThumbnailStats& stats, COLORREF& changed) {
    OpenRun run;
    run.initial_dir = tree.Path();
    run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
        .When(AllShown, [&](HWND f) {
          UpdateWindow(GetDlgItem(f, lst2));
          const POINT p = SquareCentre(f, "two.png");
          changed = platform::testing::ReadWindowPixels(GetDlgItem(f, lst2)).ColorAt(p.x, p.y);
          stats = ViewOf(f)->Thumbnails().Stats();
          PressKey(VK_ESCAPE);
        });
    RunOpenDialog(run);
  };
  platform::thumbnails::ThumbnailStats first, second;
  COLORREF before = 0, after = 0;
  visit(first, before);
  vellumark::testing::WritePicture(tree.Path("two.png"), 120, 90, "xc:#0000FF");
  // The entries are access and modification time. A fixed time makes the file differ from its
  // first version however fast the test runs; two writings in quick succession might otherwise
  // carry the same time in whole seconds.
  const timespec later[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("two.png").c_str(), later, 0), 0);
  visit(second, after);

  EXPECT_EQ(first.decodes, 3U);
  // Of three files one was changed: that one is decoded again and the other two come from the
  // cache.
  EXPECT_EQ(second.decodes, 1U);
  EXPECT_EQ(second.from_shared_cache, 2U);
  EXPECT_TRUE(Near(before, RGB(255, 0, 0), 2));
  EXPECT_TRUE(Near(after, RGB(0, 0, 255), 2));
}

// The hook runs on a worker under the thumbnailer's lock; the folder is left by a double click
// in the view, and the step after marks the change. A decode the hook reports after the mark
// started after the folder changed.
TEST_F(ThumbnailViewTest, LeavingAFolderCancelsItsWork) {
  TestTree tree;
  tree.Folder("next");
  for (int i = 0; i < 8; ++i) {
    vellumark::testing::WritePicture(tree.Path("large-" + std::to_string(i) + ".png"), 1600, 1200,
                                     "gradient:#FF0000-#0000FF");
  }
  vellumark::testing::WritePicture(tree.Path("next/small.png"), 40, 30, "xc:#00FF00");

  // Guards the list, which workers fill while the dialog's thread reads it. The mark is taken
  // under the same lock, so each reported decode falls clearly before or after it.
  std::mutex mutex;
  std::vector<std::string> decoded;
  std::size_t marked = 0;
  bool changed = false;
  // As the hook runs under the thumbnailer's lock, it does no more than note the path. Calling
  // back into the thumbnailer or waiting for the dialog from here could deadlock.
  platform::dialogs::SetThumbnailDecodeObserver([&](const std::string& path) {
    std::lock_guard lock(mutex);
    decoded.push_back(path);
  });
  const auto decodes = [&] {
    std::lock_guard lock(mutex);
    return decoded.size();
  };
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .When([&](HWND) { return decodes() > 0; },
            [&](HWND f) { DoubleClick(ItemPoint(f, "next")); })
      .When([&](HWND f) { return Shows(f, tree.Path("next")); },
            [&](HWND) {
              std::lock_guard lock(mutex);
              marked = decoded.size();
              changed = true;
            })
      .When(AllShown, [&](HWND) { PressKey(VK_ESCAPE); });
  RunOpenDialog(run);
  // Without this a script that never reached the new folder would leave the mark at 0 and blame
  // each early decode on the folder change.
  ASSERT_TRUE(changed);
  std::lock_guard lock(mutex);
  // With three decodes reported before the mark, entries 0 to 2 may be large pictures, and from
  // entry 3 on only the new folder's picture may follow. Work already under way when the folder
  // was left is thus allowed to finish.
  for (std::size_t i = marked; i < decoded.size(); ++i) {
    EXPECT_EQ(decoded[i], tree.Path("next/small.png")) << "decoded after the folder was left";
  }
}

// Steps of the script are timer messages of the dialog: they keep running while the workers
// decode a folder of large pictures.
TEST_F(ThumbnailViewTest, DialogKeepsHandlingMessagesWhilePicturesAreMade) {
  TestTree tree;
  for (int i = 0; i < 6; ++i) {
    vellumark::testing::WritePicture(tree.Path("large-" + std::to_string(i) + ".png"), 2000, 1500,
                                     "gradient:#FF0000-#0000FF");
  }
  // Workers raise this while the dialog's thread polls it, hence the atomic. The counter of
  // handled steps is touched by script steps alone and can be a plain int.
  std::atomic<int> decodes{0};
  platform::dialogs::SetThumbnailDecodeObserver([&](const std::string&) { ++decodes; });
  int handled_while_busy = 0;
  const auto busy_step = [&](HWND f) {
    if (!ViewOf(f)->Thumbnails().Idle()) ++handled_while_busy;
  };
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .When([&](HWND) { return decodes > 0; }, busy_step)
      .Then(busy_step)
      .Then(busy_step)
      .When(AllShown, [&](HWND) { PressKey(VK_ESCAPE); });
  RunOpenDialog(run);
  // One step waits for the first decode and two more follow it, and each counts only if the
  // workers are still busy. A dialog blocked by decoding would run them after the work and give
  // fewer. The pictures must be large enough to outlast three steps.
  EXPECT_EQ(handled_while_busy, 3);
}

TEST_F(ThumbnailViewTest, OnlyTheCellWhosePictureArrivedIsPaintedAgain) {
  TestTree tree;
  for (int i = 0; i < 5; ++i) {
    vellumark::testing::WritePicture(tree.Path("small-" + std::to_string(i) + ".png"), 40, 30,
                                     "xc:#00FF00");
  }
  vellumark::testing::WritePicture(tree.Path("z-large.png"), 3000, 2000, "gradient:#FF0000-#0000FF");
  // An index into the layout's list of painted items: what stands before it was painted before the
  // mark, what follows came later.
  std::size_t mark = 0;
  std::vector<int> painted_after;
  int large = -1;
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .When([&](HWND f) { return ThumbnailsOf(f)->VisibleWaiting() <= 1; },
            [&](HWND f) {
              // Paints the cells that are already due, so that the small pictures' repaints land
              // before the mark and are not taken for ones caused by the large picture.
              UpdateWindow(GetDlgItem(f, lst2));
              mark = ThumbnailsOf(f)->painted().size();
              large = ItemNamed(f, "z-large.png");
            })
      .When(AllShown, [&](HWND f) {
        UpdateWindow(GetDlgItem(f, lst2));
        const std::vector<int>& painted = ThumbnailsOf(f)->painted();
        // Copies the tail, since the list belongs to the layout and is gone once the dialog
        // closes. The UpdateWindow before it has brought in the large picture's own repaint.
        painted_after.assign(painted.begin() + static_cast<long>(mark), painted.end());
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  // When the large picture came last, its cell alone was painted for it; when it came with the
  // others, nothing was painted after the mark.
  for (int item : painted_after) EXPECT_EQ(item, large);
}

TEST_F(ThumbnailViewTest, ArrowsMoveInTwoDimensionsAndTypingSelects) {
  TestTree tree;
  for (int i = 0; i < 20; ++i) {
    // Two digits throughout make the order by name the order by number, p00 to p19, so an item's
    // index is the number in its name.
    vellumark::testing::WritePicture(tree.Path("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png"),
                                     8, 8, "xc:#808080");
  }
  int columns = 0;
  std::vector<std::string> selected;
  // A step presses a key at its end and the next step records first, so each entry shows what the
  // key before it led to.
  const auto record = [&](HWND f) { selected.push_back(SelectedName(f)); };
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .Then([&](HWND f) {
        // Counts the items whose top equals that of item 0, beginning with item 0 itself. The
        // loop's limit of 20 is tested first, so no item past the last is asked for.
        const LONG top = ViewOf(f)->ItemClientRect(0).top;
        while (columns < 20 && ViewOf(f)->ItemClientRect(columns).top == top) ++columns;
        Click(ItemPoint(f, "p00.png"));
      })
      .Then([&](HWND f) { record(f); PressKey(VK_RIGHT); })
      .Then([&](HWND f) { record(f); PressKey(VK_DOWN); })
      .Then([&](HWND f) { record(f); PressKey(VK_LEFT); })
      .Then([&](HWND f) { record(f); PressKey(VK_UP); })
      .Then([&](HWND f) { record(f); TypeText("p1"); })
      .Then([&](HWND f) { record(f); PressKey(VK_ESCAPE); });
  RunOpenDialog(run);
  // Moving right and left needs at least two columns, and moving down needs a second row, so fewer
  // than all 20 items may share the first.
  ASSERT_GT(columns, 1);
  ASSERT_LT(columns, 20);
  const auto name = [](int i) { return "p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png"; };
  // With five columns the keys lead from p00 right to p01, down to p06, left to p05 and up to p00.
  // Typing "p1" then goes to the first name that begins so, p10.
  EXPECT_EQ(selected, (std::vector<std::string>{name(0), name(1), name(1 + columns), name(columns),
                                                name(0), "p10.png"}));
}

TEST_F(ThumbnailViewTest, SwitchingViewsKeepsTheSelectionInSight) {
  TestTree tree;
  for (int i = 0; i < 150; ++i) tree.File("n" + std::to_string(1000 + i) + ".txt");
  std::vector<bool> in_sight;
  std::vector<std::string> selected;
  const auto check = [&](HWND f) {
    RECT client;
    GetClientRect(GetDlgItem(f, lst2), &client);
    // The whole item has to lie inside the client area; one cut off at an edge does not count as
    // in sight.
    const RECT r = ViewOf(f)->ItemClientRect(ItemNamed(f, "n1140.txt"));
    in_sight.push_back(r.top >= client.top && r.bottom <= client.bottom && r.left >= client.left &&
                       r.right <= client.right);
    selected.push_back(SelectedName(f));
  };
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, [&](HWND f) { Click(ItemPoint(f, "n1140.txt")); })
      .Then([&](HWND f) {
        // All three checks are in one step: the switches are sent, not posted, so the selection
        // must be in sight as soon as each returns and not only after later messages.
        check(f);
        ShowThumbnails(f);
        check(f);
        SendMessageA(GetDlgItem(f, lst2), WM_COMMAND, kList, 0);
        check(f);
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(in_sight, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(selected, (std::vector<std::string>(3, "n1140.txt")));
}

// Switched to thumbnails with the selection far down a long folder, the view asks first for
// the pictures on screen around the selection; files far from it are never read until the view
// scrolls back to them.
TEST_F(ThumbnailViewTest, PicturesAroundTheSelectionComeFirstAndScrollingBringsTheRest) {
  TestTree tree;
  const auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "p%03d.png", i);
    return std::string(text);
  };
  constexpr int kFiles = 300;
  // One picture is encoded and the rest are copies, which is quicker. Each copy still has a path
  // of its own and so needs its own decode.
  vellumark::testing::WritePicture(tree.Path(name(0)), 16, 12, "xc:#FF0000");
  for (int i = 1; i < kFiles; ++i) {
    std::filesystem::copy_file(tree.Path(name(0)), tree.Path(name(i)));
  }
  std::mutex mutex;
  std::vector<std::string> decoded;
  platform::dialogs::SetThumbnailDecodeObserver([&](const std::string& path) {
    std::lock_guard lock(mutex);
    decoded.push_back(path);
  });
  std::vector<std::string> decoded_before_home;
  // The first and last item on screen, both included; -1 means that none has been found.
  std::pair<int, int> visible{-1, -1};
  Cell first_cell;
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) { Click(ItemPoint(f, name(0))); })
      .Then([](HWND) { PressKey(VK_END); })
      .Then(ShowThumbnails)
      .When(AllShown,
            [&](HWND f) {
              const platform::dialogs::FileView* view = ViewOf(f);
              RECT client;
              GetClientRect(GetDlgItem(f, lst2), &client);
              for (int item = 0; item < view->Model().Count(); ++item) {
                const RECT r = view->ItemClientRect(item);
                // An item that is partly in sight counts as visible, since its picture is wanted
                // too. Items wholly above or below the client area are passed over.
                if (r.bottom <= client.top || r.top >= client.bottom) continue;
                if (visible.first < 0) visible.first = item;
                visible.second = item;
              }
              {
                // Taken before Home is pressed, because scrolling to the top starts decodes that
                // the checks below must not see.
                std::lock_guard lock(mutex);
                decoded_before_home = decoded;
              }
              PressKey(VK_HOME);
            })
      .When(AllShown, [&](HWND f) {
        first_cell = CellOf(f, name(0));
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  ASSERT_EQ(visible.second, kFiles - 1) << "the selection is in sight";
  // If all the items fitted on screen there would be no far files, and the checks on order would
  // prove nothing.
  ASSERT_GT(visible.first, 0);
  ASSERT_FALSE(decoded_before_home.empty());
  // Two workers at most start at once, each with a file on screen.
  const int on_screen = visible.second - visible.first + 1;
  for (std::size_t i = 0; i < std::min<std::size_t>(2, decoded_before_home.size()); ++i) {
    const int item = ItemIndex(decoded_before_home[i]);
    EXPECT_GE(item, visible.first) << decoded_before_home[i];
  }
  // Work ahead of the visible part is allowed, but only as far as kThumbnailsAhead items above the
  // first visible one.
  for (const std::string& path : decoded_before_home) {
    EXPECT_GE(ItemIndex(path), visible.first - platform::dialogs::kThumbnailsAhead) << path;
  }
  // With items 285 to 299 in sight that is 299 - 285 + 1 = 15 pictures, and each must have been
  // decoded for AllShown to hold.
  EXPECT_GE(decoded_before_home.size(), static_cast<std::size_t>(on_screen));
  EXPECT_TRUE(Near(first_cell.At(0, 0), RGB(255, 0, 0), 2)) << "the top cell after scrolling back";
}

// F5 reads the folder again: a picture changed meanwhile is shown as it is now.
TEST_F(ThumbnailViewTest, ReadingTheFolderAgainShowsAChangedPicture) {
  TestTree tree;
  vellumark::testing::WritePicture(tree.Path("photo.png"), 60, 40, "xc:#FF0000");
  vellumark::testing::WritePicture(tree.Path("other.png"), 60, 40, "xc:#00FF00");
  COLORREF before = 0, after = 0;
  OpenRun run;
  run.initial_dir = tree.Path();
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, ShowThumbnails)
      .When(AllShown,
            [&](HWND f) {
              // The old colour is read before the file is overwritten. The new picture has the
              // same size, so only the colour can tell the two apart.
              before = CellOf(f, "photo.png").At(0, 0);
              vellumark::testing::WritePicture(tree.Path("photo.png"), 60, 40, "xc:#0000FF");
              const timespec later[2] = {{1700000000, 0}, {1700000000, 0}};
              utimensat(AT_FDCWD, tree.Path("photo.png").c_str(), later, 0);
              Click(ItemPoint(f, "other.png"));
            })
      .Then([](HWND) { PressKey(VK_F5); })
      .When([&](HWND f) { return Shows(f, tree.Path()) && AllShown(f); },
            [&](HWND f) {
              after = CellOf(f, "photo.png").At(0, 0);
              PressKey(VK_ESCAPE);
            });
  RunOpenDialog(run);
  EXPECT_TRUE(Near(before, RGB(255, 0, 0), 2));
  EXPECT_TRUE(Near(after, RGB(0, 0, 255), 2));
}

// Photo-like pictures of several shapes, a folder, a text file and a damaged picture, one of
// them selected: written to build/ for a person to look at.
TEST_F(ThumbnailViewTest, ScreenshotOfAFolderOfPhotos) {
  TestTree tree;
  tree.Folder("Holidays 2023");
  const struct {
    const char* name;
    std::size_t columns, rows;
    const char* source;
  } photos[] = {
      {"beach.jpg", 1600, 1200, "plasma:#4080FF-#F0E0A0"},
      {"forest, early morning.jpg", 1200, 1600, "plasma:#104010-#80C060"},
      {"harbour at night, long exposure from the pier.jpg", 2000, 800, "plasma:#000030-#FFC040"},
      {"sunset.png", 1024, 768, "gradient:#FF8000-#400080"},
      {"icon.png", 24, 24, "xc:#C02020"},
      {"scan.tif", 900, 1200, "plasma:#F0F0F0-#808080"},
      {"dunes.bmp", 800, 600, "radial-gradient:#F0D080-#A05020"},
  };
  for (const auto& photo : photos) {
    vellumark::testing::WritePicture(tree.Path(photo.name), photo.columns, photo.rows, photo.source);
  }
  tree.File("notes.txt", "to do");
  tree.File("damaged.jpg", "\xFF\xD8\xFF not really");
  OpenRun run;
  run.initial_dir = tree.Path();
  const std::string png = std::string(VELLUMARK_BINARY_DIR) + "/thumbnail_view.png";
  bool saved = false;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    // The dialog is enlarged before the switch, so the thumbnails are laid out for
                    // the size in the screenshot.
                    Enlarge(f, 240, 200);
                    ShowThumbnails(f);
                  })
      .When(AllShown, [&](HWND f) { Click(ItemPoint(f, "sunset.png")); })
      .Then([&](HWND f) {
        UpdateWindow(f);
        saved = platform::testing::SaveWindowPng(f, png);
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  // Only the saving is checked; no pixel of the picture is compared.
  EXPECT_TRUE(saved) << png;
}

}  // namespace
}  // namespace open_dialog_test
