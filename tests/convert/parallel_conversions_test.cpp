// Real conversions on the batch runner's workers, side by side. Kept out of the ThreadSanitizer
// run: the image library synchronises with OpenMP locks, which that tool cannot see, so it would
// report races inside the library that are not there.
#include <gtest/gtest.h>

#include <utility>

#include "convert/batch_runner.h"
#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

class ParallelConversions : public ::testing::TestWithParam<ColourMode> {};

// Gray shares the dither's order between pictures of one size: five pictures of three sizes (one
// more than are kept), two pairs of which come out the same size.
TEST_P(ParallelConversions, SideBySideGiveTheSameFilesAsOneByOne) {
  testing::TestFolder folder;
  std::vector<std::string> files;
  for (auto [width, height] : {std::pair{300, 200}, {400, 300}, {600, 400}, {800, 600}, {500, 100}}) {
    files.push_back(folder / ("picture" + std::to_string(files.size()) + ".png"));
    testing::ColourfulPicture(width, height).write(files.back());
  }
  std::vector<std::string> one_by_one;
  for (const std::string& file : files) {
    ASSERT_EQ(ConvertToEps2(file.c_str(), GetParam() == ColourMode::kGray ? 1 : 0), 0);
    one_by_one.push_back(testing::WithoutTitleAndDate(testing::ReadWholeFile(file + ".EPS2")));
  }

  int written = 0;
  BatchCallbacks callbacks;
  callbacks.on_report = [&](std::size_t index, const ConversionReport& report) {
    EXPECT_TRUE(report.written()) << ExplainFailure(report);
    written += report.written();
    EXPECT_TRUE(testing::WithoutTitleAndDate(testing::ReadWholeFile(report.output_path)) ==
                one_by_one[index]);
  };
  RunBatch(files, GetParam(), 2, ConvertToEps2Detailed, callbacks);
  EXPECT_EQ(written, 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParallelConversions,
                         ::testing::Values(ColourMode::kGray, ColourMode::kColour),
                         [](const auto& info) {
                           return info.param == ColourMode::kGray ? "gray" : "colour";
                         });

}  // namespace
}  // namespace vellumark
