// CFileDialog run modally: the constructor's record, the hooks in their order with the object
// attached to the dialog's own window, GetPathName while the dialog is up and after it, and
// DoModal's answers.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework_test_support.h"
#include "platform/dialogs/file_view.h"

namespace framework_test {
namespace {

namespace fs = std::filesystem;

// A folder with two pictures, removed afterwards.
struct PictureFolder {
  PictureFolder() {
    std::string pattern = (fs::temp_directory_path() / "file-dialog-XXXXXX").string();
    path = mkdtemp(pattern.data());
    for (const char* name : {"a.jpg", "b.png", "c.txt"}) std::ofstream(path + "/" + name) << "x";
  }
  ~PictureFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

constexpr DWORD kFlags = 0x1804;  // OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST
constexpr const char* kFilter =
    "ImageFile (*.bmp;*.jpg;*.png;*.tif)|*.bmp;*.jpg;*.png;*.tif|Bitmap File (*.bmp)|*.bmp|";

// Records its hooks and runs a script from a timer of its own window; a step waits until its
// condition holds.
class RecordingFileDialog : public CFileDialog {
  DECLARE_DYNAMIC(RecordingFileDialog)

 public:
  using Step = std::function<void(RecordingFileDialog&)>;
  using Condition = std::function<bool(RecordingFileDialog&)>;

  explicit RecordingFileDialog(std::string folder)
      : CFileDialog(TRUE, nullptr, nullptr, kFlags, kFilter, nullptr), folder_(std::move(folder)) {
    m_ofn.lpstrInitialDir = folder_.c_str();
  }

  void When(Condition condition, Step step) { steps_.push_back({std::move(condition), std::move(step)}); }
  void Then(Step step) { When(nullptr, std::move(step)); }

  BOOL OnInitDialog() override {
    events.push_back("OnInitDialog");
    attached = CWnd::FromHandlePermanent(m_hWnd) == this && GetDlgCtrlID() == 0;
    char name[32] = {};
    GetClassNameA(::GetParent(m_hWnd), name, sizeof(name));
    parent_class = name;
    PostMessage(WM_USER + 1);
    ::SetTimer(m_hWnd, 1, 10, nullptr);
    return CFileDialog::OnInitDialog();
  }
  void OnInitDone() override { events.push_back("OnInitDone"); }
  void OnFolderChange() override { events.push_back("OnFolderChange"); }
  void OnFileNameChange() override {
    events.push_back("OnFileNameChange");
    paths_at_change.push_back(GetPathName().str());
  }

  HWND Frame() const { return ::GetParent(m_hWnd); }
  platform::dialogs::FileView* View() const {
    return platform::dialogs::FileViewOf(::GetDlgItem(Frame(), 1121));
  }

  std::vector<std::string> events;
  std::vector<std::string> paths_at_change;
  bool attached = false;
  std::string parent_class;

 protected:
  LRESULT OnDeferredInit(WPARAM, LPARAM) {
    events.push_back("WM_USER+1");
    return 0;
  }
  LRESULT OnTimerMessage(WPARAM, LPARAM) {
    if (steps_.empty()) {
      if (++idle_ticks_ > 2000) ::EndDialog(Frame(), IDCANCEL);  // fail rather than hang
      return 0;
    }
    if (steps_.front().condition && !steps_.front().condition(*this)) {
      if (++idle_ticks_ > 2000) {
        ADD_FAILURE() << "a step waited in vain";
        ::EndDialog(Frame(), IDCANCEL);
      }
      return 0;
    }
    Step step = std::move(steps_.front().step);
    steps_.pop_front();
    step(*this);
    return 0;
  }

  DECLARE_MESSAGE_MAP()

 private:
  struct Entry {
    Condition condition;
    Step step;
  };
  std::string folder_;
  std::deque<Entry> steps_;
  int idle_ticks_ = 0;
};

IMPLEMENT_DYNAMIC(RecordingFileDialog, CFileDialog)

BEGIN_MESSAGE_MAP(RecordingFileDialog, CFileDialog)
  ON_MESSAGE(WM_USER + 1, OnDeferredInit)
  ON_MESSAGE(WM_TIMER, OnTimerMessage)
END_MESSAGE_MAP()

POINT ItemPoint(RecordingFileDialog& d, const char* name) {
  platform::dialogs::FileView* view = d.View();
  const RECT r = view->ItemClientRect(view->Model().FindName(name));
  POINT p{r.left + 12, (r.top + r.bottom) / 2};
  ClientToScreen(view->Window(), &p);
  return p;
}

bool Listed(RecordingFileDialog& d) { return d.View() && !d.View()->Listing() && d.View()->Model().Count() > 0; }

class FileDialogTest : public HeadlessTest {};

TEST_F(FileDialogTest, ConstructorFillsTheRecordFromTheSixArguments) {
  CFileDialog dialog(TRUE, "jpg", "start.png", kFlags, kFilter, nullptr);
  EXPECT_EQ(dialog.m_ofn.lStructSize, sizeof(OPENFILENAMEA));
  EXPECT_EQ(dialog.m_ofn.Flags, kFlags | OFN_EXPLORER | OFN_ENABLEHOOK);
  EXPECT_STREQ(dialog.m_ofn.lpstrFile, "start.png");
  EXPECT_GE(dialog.m_ofn.nMaxFile, 260u);
  EXPECT_STREQ(dialog.m_ofn.lpstrDefExt, "jpg");
  EXPECT_NE(dialog.m_ofn.lpfnHook, nullptr);
  // Bars become NUL separators, and an empty string ends the list.
  const char* f = dialog.m_ofn.lpstrFilter;
  std::vector<std::string> pieces;
  for (; *f; f += std::strlen(f) + 1) pieces.emplace_back(f);
  const std::vector<std::string> expected{"ImageFile (*.bmp;*.jpg;*.png;*.tif)", "*.bmp;*.jpg;*.png;*.tif",
                                          "Bitmap File (*.bmp)", "*.bmp"};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(CFileDialog(TRUE, nullptr, nullptr, 0, nullptr, nullptr, 76).m_ofn.lStructSize, 76u);
}

TEST_F(FileDialogTest, HooksRunInOrderAndADoubleClickedFileComesBack) {
  PictureFolder folder;
  RecordingFileDialog dialog(folder.path);
  std::string path_with_empty_field, path_while_up;
  std::vector<std::string> shown;
  dialog.When(Listed, [&](RecordingFileDialog& d) {
    path_with_empty_field = d.GetPathName().str();
    for (int i = 0; i < d.View()->Model().Count(); ++i) shown.push_back(d.View()->Model().At(i).name);
    platform::testing::Click(ItemPoint(d, "b.png"));
  });
  dialog.Then([&](RecordingFileDialog& d) {
    path_while_up = d.GetPathName().str();
    platform::testing::DoubleClick(ItemPoint(d, "b.png"));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.attached);
  EXPECT_EQ(dialog.parent_class, "#32770");
  ASSERT_GE(dialog.events.size(), 5u);
  const std::vector<std::string> start(dialog.events.begin(), dialog.events.begin() + 4);
  const std::vector<std::string> expected{"OnInitDialog", "OnInitDone", "OnFolderChange", "WM_USER+1"};
  EXPECT_EQ(start, expected);
  EXPECT_EQ(dialog.events[4], "OnFileNameChange");
  EXPECT_EQ(path_with_empty_field, "");  // the initial name
  EXPECT_EQ(shown, (std::vector<std::string>{"a.jpg", "b.png"}));  // the first filter
  EXPECT_EQ(path_while_up, folder.path + "/b.png");
  ASSERT_FALSE(dialog.paths_at_change.empty());
  EXPECT_EQ(dialog.paths_at_change[0], folder.path + "/b.png");
  EXPECT_EQ(dialog.GetPathName().str(), folder.path + "/b.png");
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(FileDialogTest, EscapeCancelsAndGetPathNameKeepsTheInitialName) {
  PictureFolder folder;
  RecordingFileDialog dialog(folder.path);
  dialog.Then([](RecordingFileDialog&) { platform::testing::PressKey(VK_ESCAPE); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName().str(), "");
}

TEST_F(FileDialogTest, ASaveDialogIsNotOffered) {
  CFileDialog dialog(FALSE);
  EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
}  // namespace framework_test
