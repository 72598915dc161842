// Drawings on several threads at once, as the thumbnails make them, and on threads with small
// stacks: the drawing runs on a stack of its own.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "convert/svg_drawing.h"
#include "tests/convert/test_folder.h"
#include "tests/svg_drawing/svg_test_files.h"

namespace vellumark::testing {
namespace {

std::string Circles(const std::string& colour) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 80\">"
         "<defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"" + colour +
         "\"/><stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0.2\"/></radialGradient>"
         "</defs><circle cx=\"40\" cy=\"40\" r=\"35\" fill=\"url(#g)\"/>"
         "<circle cx=\"70\" cy=\"40\" r=\"25\" fill=\"" + colour + "\" opacity=\"0.5\"/></svg>";
}

TEST(SvgThreads, SeparateDocumentsDrawAtOnceAsTheyDrawAlone) {
  TestFolder folder;
  const std::vector<std::string> colours = {"#c02020", "#20c020", "#2020c0", "#c0c020"};
  std::vector<std::string> paths;
  std::vector<SvgPicture> alone;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    paths.push_back(folder / ("d" + std::to_string(i) + ".svg"));
    WriteWholeFile(paths.back(), Circles(colours[i]));
    alone.push_back(LoadSvgFile(paths.back()).Draw(150, 120));
  }
  std::vector<int> mismatches(colours.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 10; ++round) {
        if (LoadSvgFile(paths[i]).Draw(150, 120).rgba != alone[i].rgba) ++mismatches[i];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(mismatches[i], 0) << colours[i];
}

TEST(SvgThreads, OneDocumentDrawnFromSeveralThreadsTakesTurns) {
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", Circles("#806040"));
  const SvgDocument document = LoadSvgFile(folder / "a.svg");
  const SvgPicture alone = document.Draw(100, 80);
  std::vector<int> mismatches(3, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        if (document.Draw(100, 80).rgba != alone.rgba) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(3, 0));
}

// Runs `work` on a thread with a 256 KB stack, far less than librsvg needs at the bounds.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  auto run = [](void* data) -> void* {
    (*static_cast<const std::function<void()>*>(data))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
}

TEST(SvgThreads, TheDeepestAllowedDocumentDrawsFromASmallStack) {
  TestFolder folder;
  // 120 nested groups drawn by a chain of 120 uses: near the bound of 256 levels.
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"10\" height=\"10\"><defs><g id=\"u0\">";
  for (int i = 0; i < 120; ++i) svg += "<g opacity=\"0.99\">";
  svg += "<rect width=\"5\" height=\"5\" fill=\"#0000ff\"/>";
  for (int i = 0; i < 120; ++i) svg += "</g>";
  svg += "</g>";
  for (int i = 1; i < 120; ++i) {
    svg += "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i - 1) +
           "\"/>";
  }
  svg += "</defs><use xlink:href=\"#u119\"/></svg>";
  WriteWholeFile(folder / "deep.svg", svg);
  SvgPicture picture;
  OnSmallStack([&] { picture = LoadSvgFile(folder / "deep.svg").Draw(10, 10); });
  // The square shows through the 120 groups' opacity (0.99 to the 120th power, with the
  // rounding of every group to 8 bits).
  ASSERT_EQ(picture.rgba.size(), 400u);
  EXPECT_EQ(picture.rgba[4 * 22 + 2], 255);
  EXPECT_GT(picture.rgba[4 * 22 + 3], 60);
  EXPECT_LT(picture.rgba[4 * 22 + 3], 140);
  EXPECT_EQ(picture.rgba[4 * 99 + 3], 0);
}

}  // namespace
}  // namespace vellumark::testing
