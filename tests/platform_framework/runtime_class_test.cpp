// Run-time class names and derivation, for the framework's classes and a class of our own.
#include <gtest/gtest.h>

#include <memory>

#include "framework_test_support.h"

namespace framework_test {
namespace {

class MyFileDialogLike : public CDialog {
  DECLARE_DYNAMIC(MyFileDialogLike)
};
// Defines the CRuntimeClass object that DECLARE_DYNAMIC declared. The second argument becomes its
// m_pBaseClass, so it must name the real base or IsKindOf would follow the wrong chain.
IMPLEMENT_DYNAMIC(MyFileDialogLike, CDialog)

TEST(RuntimeClass, NamesAndDerivation) {
  CWnd wnd;
  CFrameWnd frame;  // no window: the object is not deleted by anyone else
  CDialog dialog;
  CButton button;
  CStatic label;
  CDC dc;
  MyFileDialogLike mine;
  const struct {
    const CObject* object;
    const char* name;
    const CRuntimeClass* base;
  } cases[] = {
      {&wnd, "CWnd", RUNTIME_CLASS(CObject)},     {&frame, "CFrameWnd", RUNTIME_CLASS(CWnd)},
      {&dialog, "CDialog", RUNTIME_CLASS(CWnd)},  {&button, "CButton", RUNTIME_CLASS(CWnd)},
      {&label, "CStatic", RUNTIME_CLASS(CWnd)},   {&dc, "CDC", RUNTIME_CLASS(CObject)},
      {&mine, "MyFileDialogLike", RUNTIME_CLASS(CDialog)},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.object->GetRuntimeClass()->m_lpszClassName, c.name);
    // Comparing addresses is enough, because RUNTIME_CLASS yields the one descriptor object of a
    // class. This checks the direct base only; IsKindOf below walks the whole chain up to CObject.
    EXPECT_EQ(c.object->GetRuntimeClass()->m_pBaseClass, c.base) << c.name;
    EXPECT_TRUE(c.object->IsKindOf(RUNTIME_CLASS(CObject))) << c.name;
  }
  // GetRuntimeClass is virtual, so a CWnd reference must still report the derived class.
  const CWnd& as_window = mine;
  EXPECT_STREQ(as_window.GetRuntimeClass()->m_lpszClassName, "MyFileDialogLike");
  EXPECT_TRUE(mine.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(mine.IsKindOf(RUNTIME_CLASS(CWnd)));
  // CFrameWnd is a sibling branch under CWnd, and derivation does not run from base to derived.
  EXPECT_FALSE(mine.IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(MyFileDialogLike)));
}

}  // namespace
}  // namespace framework_test
