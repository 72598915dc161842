// FIFOs, sockets and devices in the open-file dialog: a name typed for one is refused with a
// message box and the dialog stays, and nothing opens the file to find that out.
#include <gtest/gtest.h>

#include <string>

#include "open_dialog_support.h"
#include "tests/support/special_files.h"

namespace open_dialog_test {
namespace {

using platform::testing::PressKey;
using platform::testing::RecordedMessageBoxes;

class OpenDialogSpecialFilesTest : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
  }
};

TEST_F(OpenDialogSpecialFilesTest, ATypedNameOfOneIsRefusedAndTheDialogStays) {
  const vellumark::testsupport::SpecialFiles special;
  vellumark::testsupport::FifoReaderWatch watch(special.fifo());
  for (const vellumark::testsupport::SpecialFile& file : special.all()) {
    SCOPED_TRACE(file.what);
    platform::testing::ClearMessageBoxes();
    OpenRun run;
    run.initial_dir = special.folder();
    bool stayed = false;
    run.script.When([&](HWND f) { return Shows(f, special.folder()); },
                    [&](HWND f) {
                      TypeIntoNameField(f, file.path);
                      PressKey(VK_RETURN);
                    })
        .When([](HWND) { return !RecordedMessageBoxes().empty(); },
              [&](HWND f) {
                stayed = IsWindow(f) != FALSE;
                EndDialog(f, IDCANCEL);
              });
    EXPECT_FALSE(RunOpenDialog(run));
    EXPECT_TRUE(stayed);
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, file.path + "\nThe file cannot be opened: not a regular file.");
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
}

}  // namespace
}  // namespace open_dialog_test
