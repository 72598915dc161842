// A long batch of real conversions leaves nothing behind: every file gets its report, and no
// descriptor, temporary file of ours or temporary file of the image library outlives it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "convert/batch_runner.h"
#include "convert/convert_to_eps2.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST(LongBatch, EveryFileReportedAndNoDescriptorOrTemporaryLeft) {
  constexpr int kFiles = 300;
  testing::TestFolder folder;
  testing::TestFolder library_temporaries;
  // Read by the library whenever it makes a temporary file (it makes some for every EPS).
  setenv("MAGICK_TEMPORARY_PATH", library_temporaries.path().c_str(), 1);

  std::vector<std::string> files;
  std::set<std::string> expected_names;
  const Magick::Image picture = testing::ColourfulPicture(64, 48);
  for (int i = 0; i < kFiles; ++i) {
    // Every tenth file fails, in one of two ways, so that failures are seen to leave nothing
    // behind either.
    const std::string name = "p" + std::to_string(i) + (i % 10 == 3 ? ".txt" : ".png");
    files.push_back(folder / name);
    if (i % 10 == 7) continue;  // missing
    expected_names.insert(name);
    if (i % 10 == 3) {
      testing::WriteWholeFile(files.back(), "not a picture\n");
      continue;
    }
    Magick::Image copy = picture;
    copy.write(files.back());
    expected_names.insert(name + ".EPS2");
  }
  // The library opens its configuration once, on first use; that is not a leak.
  ASSERT_EQ(ConvertToEps2(files[0].c_str(), 0), kConvertOk);
  const std::size_t descriptors = OpenDescriptors();

  std::vector<std::size_t> reported;
  BatchCallbacks callbacks;
  callbacks.on_report = [&](std::size_t index, const ConversionReport& report) {
    reported.push_back(index);
    const bool should_convert = index % 10 != 3 && index % 10 != 7;
    EXPECT_EQ(report.written(), should_convert) << files[index] << ": " << ExplainFailure(report);
  };
  RunBatch(files, ColourMode::kColour, 2, ConvertToEps2Detailed, callbacks);

  ASSERT_EQ(reported.size(), static_cast<std::size_t>(kFiles));
  for (std::size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i], i);
  EXPECT_EQ(OpenDescriptors(), descriptors) << "descriptors left open";
  EXPECT_EQ(folder.Names(), expected_names) << "a temporary stayed beside the outputs";
  EXPECT_TRUE(library_temporaries.Names().empty()) << "the library's temporaries stayed";
  unsetenv("MAGICK_TEMPORARY_PATH");
}

}  // namespace
}  // namespace vellumark
