/*
 * Drives a Thumbnailer from outside through real files in a temporary folder: a test writes
 * pictures, hands their paths to Want, and collects the answers with TakeResults. The worker
 * threads announce results through the on_ready callback, which ResultWaiter turns into a wake of
 * the test thread. Counters from Stats then tell where an answer came from: a decode, memory or
 * the shared cache on disk. Answers arrive before the cache is written, so a test that looks at
 * the disk or at final counters first waits for Idle or destroys the thumbnailer. A second
 * Thumbnailer on the same cache root plays the next visit, with nothing in memory.
 */
#include "platform/thumbnails/thumbnailer.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "convert/magick_setup.h"
#include "platform/thumbnails/file_uri.h"
#include "tests/filedialog/test_pictures.h"
#include "thumbnail_test_support.h"

namespace platform::thumbnails {
namespace {

using testing::NearColour;
using testing::PixelAt;
using vellumark::testing::WritePicture;
using vellumark::testing::WriteText;

// Wakes a waiting test thread when the thumbnailer says results wait, as a view's message
// queue would be woken.
class ResultWaiter {
 public:
  // The callback keeps a bare `this`, so the waiter must outlive the thumbnailer that holds it.
  // The flag is set under the mutex: a wake that comes between TakeResults and the wait below is
  // then kept rather than lost.
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      woken_ = true;
      wake_.notify_all();
    };
  }

  // Takes results until `count` have arrived; fails the test after a minute without one.
  std::map<std::string, std::shared_ptr<const ThumbnailImage>> Wait(Thumbnailer& thumbnailer,
                                                                    std::size_t count) {
    std::map<std::string, std::shared_ptr<const ThumbnailImage>> results;
    for (;;) {
      // Results are taken before the first wait, so answers that are already there need no wake. A
      // flag left over from an earlier call costs only one more empty pass.
      for (ThumbnailResult& result : thumbnailer.TakeResults()) {
        // One call accepts one answer for a path. A test that expects a provisional picture and
        // then a final one must therefore read TakeResults itself.
        EXPECT_TRUE(results.emplace(result.path, std::move(result.image)).second)
            << result.path << " answered twice";
      }
      // Counts distinct paths. A batch is taken whole, so the map can hold more than `count`
      // entries.
      if (results.size() >= count) return results;
      std::unique_lock lock(mutex_);
      // The minute starts anew after each wake, so it limits a silence and not the whole wait. The
      // partial map is returned on failure, and callers check what they use.
      if (!wake_.wait_for(lock, std::chrono::minutes(1), [this] { return woken_; })) {
        ADD_FAILURE() << "no results for a minute";
        return results;
      }
      // Cleared while the lock is held and before the next TakeResults, so a result that comes
      // after that take sets it again.
      woken_ = false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

// Waits until the workers have nothing left to do (the shared cache written, among others).
void WaitUntilIdle(const Thumbnailer& thumbnailer) {
  while (!thumbnailer.Idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The waiter and the folder are members while the thumbnailers are locals of the test bodies, so
// the workers have stopped before the callback's target and the files go away.
class ThumbnailerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellumark::EnsureMagickInitialised();
    // Nothing here may touch the real user's cache, whatever a default would pick.
    setenv("XDG_CACHE_HOME", folder_.File("xdg").c_str(), 1);
  }

  // Thumbnailers made from these options in one test share one cache folder, which is what lets a
  // later one find what an earlier one stored.
  ThumbnailerOptions Options(int edge = 96) {
    ThumbnailerOptions options;
    options.edge = edge;
    options.cache_root = root_;
    options.on_ready = waiter_.Callback();
    return options;
  }

  // Must stay above root_, whose initialiser calls it; members are initialised in the order they
  // are declared.
  vellumark::testing::TempFolder folder_;
  const std::string root_ = folder_.File("cache/thumbnails");
  ResultWaiter waiter_;
};

TEST_F(ThumbnailerTest, AnswersEveryFileWithItsPictureOrNone) {
  const std::string red = folder_.File("red.png");
  const std::string green = folder_.File("green.jpg");
  const std::string blue = folder_.File("blue.tif");
  const std::string text = folder_.File("notes.jpg");
  const std::string sub = folder_.File("sub");
  testing::WriteSolid(red, 400, 300, "#FF0000");
  testing::WriteSolid(green, 300, 400, "#00FF00");
  testing::WriteSolid(blue, 50, 20, "#0000FF");
  WriteText(text, "shopping list");
  std::filesystem::create_directory(sub);
  const std::string missing = folder_.File("gone.png");

  Thumbnailer thumbnailer(Options());
  thumbnailer.Want({red, green, blue, text, sub, missing});
  auto results = waiter_.Wait(thumbnailer, 6);
  // Checked before the lookups, because operator[] adds a null entry for an absent path, and a
  // file that was never answered would then pass for one answered without a picture.
  ASSERT_EQ(results.size(), 6U);
  ASSERT_TRUE(results[red] && results[green] && results[blue]);
  // The longer side is brought to 96 and the other follows: 400 × 300 is scaled by 0.24 to 96 ×
  // 72. The 50 × 20 picture already fits and keeps its size, as nothing is enlarged.
  EXPECT_EQ((PixelSize{results[red]->width, results[red]->height}), (PixelSize{96, 72}));
  EXPECT_EQ((PixelSize{results[green]->width, results[green]->height}), (PixelSize{72, 96}));
  EXPECT_EQ((PixelSize{results[blue]->width, results[blue]->height}), (PixelSize{50, 20}));
  EXPECT_TRUE(NearColour(PixelAt(*results[red], 48, 36), "#FF0000", 2));
  // JPEG is lossy, so this colour gets a wider tolerance than the PNG and TIFF ones.
  EXPECT_TRUE(NearColour(PixelAt(*results[green], 36, 48), "#00FF00", 12));
  EXPECT_TRUE(NearColour(PixelAt(*results[blue], 25, 10), "#0000FF", 2));
  EXPECT_EQ(results[text], nullptr);
  EXPECT_EQ(results[sub], nullptr);
  EXPECT_EQ(results[missing], nullptr);
  // The three pictures and the text file named .jpg, which is tried and fails. The folder and the
  // missing file are answered without a decode.
  EXPECT_EQ(thumbnailer.Stats().decodes, 4U);
}

TEST_F(ThumbnailerTest, NextVisitReadsTheCacheWithoutDecoding) {
  std::vector<std::string> photos;
  for (const char* colour : {"#C02020", "#20C020", "#2020C0"}) {
    // `colour + 1` skips the '#', giving names such as photo-C02020.jpg.
    photos.push_back(folder_.File(std::string("photo-") + (colour + 1) + ".jpg"));
    testing::WriteSolid(photos.back(), 640, 480, colour);
  }
  std::map<std::string, std::shared_ptr<const ThumbnailImage>> first;
  {
    Thumbnailer thumbnailer(Options());
    thumbnailer.Want(photos);
    first = waiter_.Wait(thumbnailer, photos.size());
    // Within the same dialog, a second look comes from memory.
    thumbnailer.Want(photos);
    // Wait begins with an empty map, so the same three paths count again as new answers.
    waiter_.Wait(thumbnailer, photos.size());
    const ThumbnailStats stats = thumbnailer.Stats();
    EXPECT_EQ(stats.decodes, 3U);
    EXPECT_EQ(stats.from_memory, 3U);
  }  // the workers finish storing before they stop
  for (const std::string& photo : photos) {
    // The stored name is made from the file's URI alone, so a test can work out where the
    // thumbnail of a path must lie.
    const std::string stored = root_ + "/normal/" + ThumbnailFileName(FileUri(photo));
    // Readable and writable by the owner only, whatever the photo's own mode is.
    EXPECT_EQ(testing::ModeOf(stored), 0600U) << stored;
  }

  // Starts with empty memory, so three answers with no decode can only have come from disk.
  Thumbnailer next_visit(Options());
  next_visit.Want(photos);
  auto second = waiter_.Wait(next_visit, photos.size());
  const ThumbnailStats stats = next_visit.Stats();
  EXPECT_EQ(stats.decodes, 0U);
  EXPECT_EQ(stats.from_shared_cache, 3U);
  for (const std::string& photo : photos) {
    ASSERT_TRUE(first[photo] && second[photo]) << photo;
    EXPECT_EQ(first[photo]->width, second[photo]->width);
    // Compares the whole buffer, so storing and reading back must not change a single channel.
    EXPECT_EQ(first[photo]->bgra, second[photo]->bgra) << photo;
  }
}

TEST_F(ThumbnailerTest, ChangedFileIsMadeAgain) {
  const std::string photo = folder_.File("photo.png");
  testing::WriteSolid(photo, 200, 200, "#FF0000");
  // Times are set by hand because two writes in quick succession could carry the same second, and
  // the change would then not show in the time the cache records.
  testing::SetModificationTime(photo, 1600000000);
  Thumbnailer thumbnailer(Options());
  thumbnailer.Want({photo});
  EXPECT_TRUE(NearColour(PixelAt(*waiter_.Wait(thumbnailer, 1)[photo], 5, 5), "#FF0000", 2));

  testing::WriteSolid(photo, 200, 200, "#0000FF");
  testing::SetModificationTime(photo, 1600000100);
  thumbnailer.Want({photo});
  EXPECT_TRUE(NearColour(PixelAt(*waiter_.Wait(thumbnailer, 1)[photo], 5, 5), "#0000FF", 2));
  // The picture in memory for the same path did not answer the second request; the new
  // modification time forced another decode.
  EXPECT_EQ(thumbnailer.Stats().decodes, 2U);
  WaitUntilIdle(thumbnailer);  // the shared cache is written after the answer

  Thumbnailer next_visit(Options());
  next_visit.Want({photo});
  EXPECT_TRUE(NearColour(PixelAt(*waiter_.Wait(next_visit, 1)[photo], 5, 5), "#0000FF", 2));
  EXPECT_EQ(next_visit.Stats().decodes, 0U);
  // The path has not changed, so the new thumbnail replaced the old one under the same name, and
  // its recorded time is the later one.
  Magick::Image stored(root_ + "/normal/" + ThumbnailFileName(FileUri(photo)));
  EXPECT_EQ(stored.attribute("Thumb::MTime"), "1600000100");
}

TEST_F(ThumbnailerTest, FileWithoutAPictureIsRememberedAndNotTriedAgainWhileUnchanged) {
  const std::string broken = folder_.File("broken.jpg");
  // The first bytes are those of a JPEG, so the file looks like one until it is decoded. The space
  // after \xE0 also ends the hex escape; a letter such as 'a' there would be read as another
  // digit.
  WriteText(broken, "\xFF\xD8\xFF\xE0 and then nothing a decoder wants");
  testing::SetModificationTime(broken, 1650000000);
  {
    Thumbnailer thumbnailer(Options());
    thumbnailer.Want({broken});
    EXPECT_EQ(waiter_.Wait(thumbnailer, 1)[broken], nullptr);
    thumbnailer.Want({broken});
    EXPECT_EQ(waiter_.Wait(thumbnailer, 1)[broken], nullptr);
    // The failed attempt counts as a decode, and the second request was answered from the
    // remembered failure.
    EXPECT_EQ(thumbnailer.Stats().decodes, 1U);
  }
  // The version macro must be a string literal, since it is joined to its neighbours at compile
  // time. Failures lie in a folder of their own for each version, so one version's marks do not
  // speak for another.
  const std::string failure =
      root_ + "/fail/vellumark-" VELLUMARK_VERSION "/" + ThumbnailFileName(FileUri(broken));
  Magick::Image mark(failure);
  EXPECT_EQ(mark.attribute("Thumb::MTime"), "1650000000");

  Thumbnailer next_visit(Options());
  next_visit.Want({broken});
  EXPECT_EQ(waiter_.Wait(next_visit, 1)[broken], nullptr);
  // The mark on disk holds the file's present modification time, so it answers in place of a
  // decode.
  EXPECT_EQ(next_visit.Stats().decodes, 0U);

  // Fixed by its owner: the failure no longer holds.
  testing::WriteSolid(broken, 64, 64, "#00FF00");
  // The mark still says 1650000000, so the later time makes it stale and the file is tried again.
  testing::SetModificationTime(broken, 1650000500);
  next_visit.Want({broken});
  auto fixed = waiter_.Wait(next_visit, 1)[broken];
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(NearColour(PixelAt(*fixed, 32, 32), "#00FF00", 12));
}

// One worker works through a folder of pictures; the view moves to another folder after the
// first answer. The hook runs under the lock that Want takes, so a decode it sees after Want
// has returned started after the change.
TEST_F(ThumbnailerTest, LeavingAFolderCancelsItsWork) {
  std::vector<std::string> old_folder;
  std::vector<std::string> new_folder;
  for (int i = 0; i < 8; ++i) {
    old_folder.push_back(folder_.File("old-" + std::to_string(i) + ".png"));
    // Far larger than the new folder's pictures, so that old work is still waiting when the view
    // moves on.
    WritePicture(old_folder.back(), 1000, 750, "gradient:#FF0000-#0000FF");
  }
  for (int i = 0; i < 3; ++i) {
    new_folder.push_back(folder_.File("new-" + std::to_string(i) + ".png"));
    testing::WriteSolid(new_folder.back(), 100, 100, "#808080");
  }
  const std::set<std::string> old_paths(old_folder.begin(), old_folder.end());

  // Written by the test thread and read by the worker, hence atomic. Like the vector below, it is
  // declared before the thumbnailer because the hook refers to it for as long as the worker runs.
  std::atomic<bool> changed{false};
  std::vector<std::string> decoded_after_change;  // written by the hook under the lock
  ThumbnailerOptions options = Options();
  options.workers = 1;
  options.on_decode = [&](const std::string& path) {
    if (changed.load()) decoded_after_change.push_back(path);
  };
  Thumbnailer thumbnailer(options);
  thumbnailer.Want(old_folder);
  waiter_.Wait(thumbnailer, 1);
  thumbnailer.Want(new_folder);
  changed = true;

  const auto results = waiter_.Wait(thumbnailer, new_folder.size());
  // Covers old pictures that were finished but not yet taken as well: Want must drop those too.
  for (const auto& [path, image] : results) EXPECT_FALSE(old_paths.contains(path)) << path;
  // The vector filled by the hook is read only after this, when the worker has nothing left that
  // could add to it.
  WaitUntilIdle(thumbnailer);
  EXPECT_TRUE(thumbnailer.TakeResults().empty());
  for (const std::string& path : decoded_after_change) {
    EXPECT_FALSE(old_paths.contains(path)) << path << " was decoded after the folder changed";
  }
  // The three new files are counted here too, so at most four of the eight old ones may have been
  // started: 4 + 3 = 7, and 7 < 8.
  EXPECT_LT(thumbnailer.Stats().decodes, old_folder.size());
}

// Wanted, given up while its read runs, and wanted again at once: the file still gets its
// whole picture, and a read cut short is not taken for a file without one.
TEST_F(ThumbnailerTest, ReadCutShortStartsOverWhenWantedAgain) {
  const std::string large = folder_.File("large.png");
  // Large enough for the read to be still under way when it is given up a moment later.
  WritePicture(large, 3000, 2000, "gradient:#FF0000-#FF0000");
  std::mutex mutex;
  std::condition_variable started;
  bool decoding = false;
  ThumbnailerOptions options = Options();
  options.workers = 1;
  options.on_decode = [&](const std::string&) {
    std::lock_guard lock(mutex);
    decoding = true;
    started.notify_all();
  };
  Thumbnailer thumbnailer(options);
  thumbnailer.Want({large});
  {
    std::unique_lock lock(mutex);
    // Without this wait the first request could be dropped before its read began, and nothing
    // would be cut short. The flag covers a notification that comes before the wait.
    started.wait(lock, [&] { return decoding; });
  }
  thumbnailer.Want({});
  thumbnailer.Want({large});
  const auto image = waiter_.Wait(thumbnailer, 1)[large];
  ASSERT_NE(image, nullptr);
  // The last pixel of the last row is the one a partly read picture would lack.
  EXPECT_TRUE(NearColour(PixelAt(*image, image->width - 1, image->height - 1), "#FF0000", 2));
  EXPECT_EQ(thumbnailer.Stats().failures, 0U);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/fail"));
}

// Photos of the cells on screen that carry a camera's small picture show it first; each is then
// replaced by the photo's own thumbnail, also where the small picture is stale (an editor left
// the old one in), and only the photo's own goes into the shared cache.
TEST_F(ThumbnailerTest, CamerasPicturesComeFirstAndArePhotosOwnThumbnailsReplaceThem) {
  // 800 × 600 and the small 160 × 120 have the same shape, so both come to 96 × 72 in the cell and
  // the widths compared below must agree.
  const std::string red = testing::JpegOf(800, 600, "xc:#FF0000");
  const struct {
    std::string path;
    std::string small_colour;
  } photos[] = {
      {folder_.File("a.jpg"), "#FF0000"},
      {folder_.File("b.jpg"), "#FF0000"},
      {folder_.File("edited.jpg"), "#000000"},
  };
  std::vector<std::string> paths;
  for (const auto& photo : photos) {
    WriteText(photo.path, testing::WithExifThumbnail(
                              red, testing::JpegOf(160, 120, "xc:" + photo.small_colour), 1));
    paths.push_back(photo.path);
  }
  Thumbnailer thumbnailer(Options());
  // The count marks all three paths as on screen; the camera's picture is shown first for such
  // cells.
  thumbnailer.Want(paths, paths.size());

  std::map<std::string, std::vector<ThumbnailResult>> seen;
  // Counts the paths whose latest answer is final. A path that has only its provisional picture
  // keeps the loop going.
  const auto finals = [&] {
    return std::count_if(seen.begin(), seen.end(), [](const auto& entry) {
      return !entry.second.empty() && !entry.second.back().provisional;
    });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (finals() < static_cast<long>(paths.size()) &&
         std::chrono::steady_clock::now() < deadline) {
    for (ThumbnailResult& result : thumbnailer.TakeResults()) {
      // The key is copied from the path before push_back moves the result, so reading and moving
      // the same object here is in order.
      seen[result.path].push_back(std::move(result));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (const auto& photo : photos) {
    const std::vector<ThumbnailResult>& answers = seen[photo.path];
    // Exactly one provisional and one final answer; stopping here also keeps the indexing below
    // within range.
    ASSERT_EQ(answers.size(), 2U) << photo.path;
    EXPECT_TRUE(answers[0].provisional) << photo.path;
    // For edited.jpg this is black and the final answer is red, which shows that the two come from
    // different pictures.
    EXPECT_TRUE(NearColour(PixelAt(*answers[0].image, 5, 5), photo.small_colour, 8)) << photo.path;
    EXPECT_FALSE(answers[1].provisional) << photo.path;
    EXPECT_TRUE(NearColour(PixelAt(*answers[1].image, 5, 5), "#FF0000", 8)) << photo.path;
    EXPECT_EQ(answers[1].image->width, answers[0].image->width) << photo.path;
  }
  WaitUntilIdle(thumbnailer);
  EXPECT_EQ(thumbnailer.Stats().previews, 3U);
  const Magick::Image stored(root_ + "/normal/" +
                             ThumbnailFileName(FileUri(folder_.File("edited.jpg"))));
  // Channels run from 0 to 1, so the black small picture would give a red near 0 and the photo
  // gives one near 1.
  const Magick::ColorRGB cached = stored.pixelColor(5, 5);
  EXPECT_GT(cached.red(), 0.9) << "the cache holds the camera's picture, not the photo's";
  EXPECT_LT(cached.green(), 0.1);

  // Asked again while still wanted, no camera's picture is shown twice.
  thumbnailer.Want(paths, paths.size());
  // Wait fails on a path answered twice, so this also checks that each photo now gets a single
  // answer.
  for (const auto& [path, image] : waiter_.Wait(thumbnailer, paths.size())) {
    EXPECT_NE(image, nullptr) << path;
  }
  EXPECT_EQ(thumbnailer.Stats().previews, 3U);
}

// A view on a scaled screen asks for its cell's size: over 128 pixels the picture is made at
// the cache's large size and brought down to the cell; a view at 96 pixels later finds that
// large thumbnail instead of decoding again.
TEST_F(ThumbnailerTest, CellsOver128PixelsMakeAndShareLargeThumbnails) {
  const std::string photo = folder_.File("photo.jpg");
  testing::WriteSolid(photo, 800, 600, "#2060C0");
  {
    Thumbnailer scaled(Options(192));
    EXPECT_EQ(scaled.edge(), 192);
    scaled.Want({photo});
    const auto image = waiter_.Wait(scaled, 1)[photo];
    ASSERT_TRUE(image);
    // 192 / 800 = 0.24, and 600 × 0.24 = 144.
    EXPECT_EQ((PixelSize{image->width, image->height}), (PixelSize{192, 144}));
    WaitUntilIdle(scaled);
  }
  const std::string name = ThumbnailFileName(FileUri(photo));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/large/" + name));
  // Only the large size is written, so the later view at 96 cannot be served from the normal
  // folder.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/normal/" + name));

  Thumbnailer plain(Options(96));
  plain.Want({photo});
  const auto image = waiter_.Wait(plain, 1)[photo];
  ASSERT_TRUE(image);
  EXPECT_EQ((PixelSize{image->width, image->height}), (PixelSize{96, 72}));
  EXPECT_EQ(plain.Stats().decodes, 0U);
  EXPECT_EQ(plain.Stats().from_shared_cache, 1U);
}

TEST_F(ThumbnailerTest, UnwritableCacheStillGivesThumbnails) {
  WriteText(folder_.File("plain"), "x");
  const std::string photo = folder_.File("photo.png");
  testing::WriteSolid(photo, 100, 100, "#FF0000");
  ThumbnailerOptions options = Options();
  // The parent is a plain file, so the folder cannot be created even by a user whom permission
  // bits would not stop.
  options.cache_root = folder_.File("plain/thumbnails");
  Thumbnailer thumbnailer(options);
  thumbnailer.Want({photo});
  EXPECT_NE(waiter_.Wait(thumbnailer, 1)[photo], nullptr);
  WaitUntilIdle(thumbnailer);
  EXPECT_EQ(thumbnailer.Stats().stored, 0U);
}

TEST_F(ThumbnailerTest, ThumbnailsOfTheCachesOwnFilesAreNotStored) {
  // Made by hand because the picture is written before any thumbnailer exists to create the
  // folder.
  std::filesystem::create_directories(root_ + "/normal");
  const std::string inside = root_ + "/normal/0123456789abcdef0123456789abcdef.png";
  testing::WriteSolid(inside, 100, 100, "#FF0000");
  Thumbnailer thumbnailer(Options());
  thumbnailer.Want({inside});
  EXPECT_NE(waiter_.Wait(thumbnailer, 1)[inside], nullptr);
  WaitUntilIdle(thumbnailer);
  EXPECT_EQ(thumbnailer.Stats().stored, 0U);
  // A default-made iterator is the end, so this counts the entries: 1 is the picture itself, and a
  // thumbnail stored beside it would make 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/normal"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace platform::thumbnails
