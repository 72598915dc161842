// Running the open-file dialog in tests: a folder tree made for each test, a hook that records
// what reaches the dialog's own window, and a script of steps run inside the dialog's modal loop,
// each waiting, where it says so, until a condition holds (the folder is read, a box was shown).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_test_support.h"
#include "platform/api.h"
#include "platform/dialogs/file_view.h"
#include "platform/testing/testing.h"

namespace open_dialog_test {

// A temporary folder tree for one test, removed afterwards.
class TestTree {
 public:
  TestTree();
  ~TestTree();
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  // The absolute path of `relative` inside the tree (the root for "").
  std::string Path(std::string_view relative = "") const;
  void File(std::string_view relative, std::string_view content = "x") const;
  void Folder(std::string_view relative) const;
  void Link(std::string_view relative, std::string_view target) const;

 private:
  std::string root_;
};

// Steps run from a timer of the hook's own window, one a tick, so that each sees what the
// input of the step before did. A step made with When waits until its condition holds; when
// the steps run out or a condition never comes true (20 s), the dialog is cancelled and the
// test fails.
class Script {
 public:
  using Step = std::function<void(HWND frame)>;
  using Condition = std::function<bool(HWND frame)>;

  Script& Then(Step step) { return When(nullptr, std::move(step)); }
  Script& When(Condition condition, Step step);

  void Start(HWND own);
  bool OnTimer(HWND own, WPARAM timer_id);
  bool finished() const { return steps_.empty(); }

 private:
  struct Entry {
    Condition condition;
    Step step;
  };
  static constexpr UINT_PTR kTimerId = 0x0FD1;
  std::deque<Entry> steps_;
  DWORD waiting_since_ = 0;
  int idle_ticks_ = 0;
};

// One run of GetOpenFileNameA with the recording hook.
struct OpenRun {
  OpenRun();
  OPENFILENAMEA ofn{};
  char file[4096]{};
  std::string filter;  // NUL-separated pairs
  std::string initial_dir;
  Script script;
  // What reached the own window, in order: "WM_INITDIALOG", "CDN_INITDONE", "CDN_SELCHANGE",
  // "CDN_FOLDERCHANGE", "WM_USER+1".
  std::vector<std::string> events;
  std::vector<OFNOTIFYA> notes;  // the notifications as they arrived
  HWND own = nullptr;
  HWND frame = nullptr;
  LPARAM init_lparam = 0;
  // Sets the filter from "A|*.a|B|*.b" (bars between pieces).
  void SetFilter(std::string_view bars);
};

// Runs the dialog over no owner; the script must end it.
BOOL RunOpenDialog(OpenRun& run);

// Conveniences for steps.
platform::dialogs::FileView* ViewOf(HWND frame);
// The view shows `folder` and has read it to its end.
bool Shows(HWND frame, const std::string& folder);
std::string NameField(HWND frame);
// The screen point at the middle of the item named `name` (scrolled into view first).
POINT ItemPoint(HWND frame, std::string_view name);
POINT CentreOf(HWND control);
// The names of the items in view order.
std::vector<std::string> ItemNames(HWND frame);
std::string SelectedName(HWND frame);
void TypeIntoNameField(HWND frame, std::string_view text);

// A headless screen for each test, message boxes forgotten before and after, and the current
// folder put back afterwards (a choice in the dialog moves it).
class OpenDialogTest : public dialogs_test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::string saved_folder_;
};

}  // namespace open_dialog_test
