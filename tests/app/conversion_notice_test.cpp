// What the main window tells after a conversion: nothing when it went well; a message box with
// the file's name and vellumark-convert's reason when no file was written; a warning when the
// EPS was made from a damaged picture. Headless, with the boxes answered by the testing API.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <functional>
#include <vector>

#include "app/conversion_notice.h"
#include "platform/api.h"
#include "platform/testing/testing.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::FileExists;
using testing::TestFolder;

// What vellumark-convert says about `source`: the reason after "vellumark-convert: SOURCE: " on
// standard error for a failure, else the notes in parentheses at the end of its result line.
std::string CommandLineWords(const std::string& source) {
  const auto result =
      testing::RunProgram({VELLUMARK_BINARY_DIR "/convert/vellumark-convert", source});
  const std::string prefix = "vellumark-convert: " + source + ": ";
  if (const auto at = result.err.find(prefix); at != std::string::npos) {
    const auto begin = at + prefix.size();
    return result.err.substr(begin, result.err.find('\n', begin) - begin);
  }
  const auto open = result.out.find(" points (");
  const auto close = result.out.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return "(nothing said)";
  return result.out.substr(open + 9, close - open - 9);
}

struct Case {
  const char* name;
  std::function<std::string(const TestFolder&)> make;  // the source's path
  enum { kSilent, kFailure, kDamaged, kFirstPageOnly } notice;
};

class ConversionNoticeTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless();
    platform::testing::ClearMessageBoxes();
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
    owner_ = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    platform::testing::SetStandingMessageBoxAnswer(std::nullopt);
  }
  HWND owner_ = nullptr;
};

std::string JpegCutInHalf(const TestFolder& folder) {
  const std::string whole = folder / "whole.jpg";
  testing::SavePicture(testing::ColourfulPicture(240, 180), whole);
  const std::string bytes = testing::ReadWholeFile(whole);
  const std::string cut = folder / "cut short.jpg";
  testing::WriteWholeFile(cut, bytes.substr(0, bytes.size() / 2));
  return cut;
}

TEST_P(ConversionNoticeTest, TellsWhatWentWrongAndNothingElse) {
  TestFolder folder;
  const std::string source = GetParam().make(folder);
  ConvertAndTell(owner_, source.c_str(), 1);

  const auto boxes = platform::testing::RecordedMessageBoxes();
  if (GetParam().notice == Case::kSilent) {
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_TRUE(FileExists(source + ".EPS2"));
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  const auto& box = boxes.front();
  EXPECT_EQ(box.owner, owner_);
  EXPECT_EQ(box.caption, "vellumark");
  EXPECT_NE(box.text.find(source), std::string::npos) << box.text;
  // The command line's words for the same file, whatever the box adds around them.
  EXPECT_NE(box.text.find(CommandLineWords(source)), std::string::npos)
      << box.text << "\nthe command line says: " << CommandLineWords(source);
  switch (GetParam().notice) {
    case Case::kFailure:
      EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
      EXPECT_FALSE(FileExists(source + ".EPS2"));
      break;
    case Case::kDamaged:
      EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
      EXPECT_NE(box.text.find("shows only what could be read"), std::string::npos) << box.text;
      EXPECT_TRUE(FileExists(source + ".EPS2"));
      break;
    default:
      EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
      EXPECT_NE(box.text.find("first of 2 pages"), std::string::npos) << box.text;
      EXPECT_TRUE(FileExists(source + ".EPS2"));
  }
}

std::string TwoPageTiff(const TestFolder& folder) {
  std::vector<Magick::Image> pages{testing::ColourfulPicture(120, 90),
                                   testing::SolidPicture(120, 90, {10, 200, 10})};
  const std::string path = folder / "scan.tif";
  Magick::writeImages(pages.begin(), pages.end(), path);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ConversionNoticeTest,
    ::testing::Values(
        Case{"clean_picture",
             [](const TestFolder& f) {
               testing::SavePicture(testing::ColourfulPicture(120, 90), f / "photo.png");
               return f / "photo.png";
             },
             Case::kSilent},
        Case{"missing_file", [](const TestFolder& f) { return f / "gone.png"; }, Case::kFailure},
        Case{"folder",
             [](const TestFolder& f) { return f.path(); }, Case::kFailure},
        Case{"not_a_picture",
             [](const TestFolder& f) {
               testing::WriteWholeFile(f / "notes.png", "these are words, not pixels\n");
               return f / "notes.png";
             },
             Case::kFailure},
        Case{"damaged_jpeg", JpegCutInHalf, Case::kDamaged},
        Case{"two_page_tiff", TwoPageTiff, Case::kFirstPageOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumark
