// Real conversions on the batch runner's workers, side by side. Kept out of the ThreadSanitizer
// run: the image library synchronises with OpenMP locks, which that tool cannot see, so it would
// report races inside the library that are not there.
#include <gtest/gtest.h>

#include "convert/batch_runner.h"
#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

TEST(ParallelConversions, SideBySideGiveTheSameFilesAsOneByOne) {
  testing::TestFolder folder;
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back(folder / ("picture" + std::to_string(i) + ".png"));
    testing::ColourfulPicture(300 + 50 * i, 200).write(files.back());
  }
  std::vector<std::string> one_by_one;
  for (const std::string& file : files) {
    ASSERT_EQ(ConvertToEps2(file.c_str(), 0), 0);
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
  RunBatch(files, ColourMode::kColour, 2, ConvertToEps2Detailed, callbacks);
  EXPECT_EQ(written, 4);
}

}  // namespace
}  // namespace vellumark
