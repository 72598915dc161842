// Run-time class names: every framework class can say what it is (GetRuntimeClass()->
// m_lpszClassName) and whether it derives from another class (IsKindOf), without RTTI and
// without creating objects by name.
//
// A class takes part with one macro in its declaration and one in its source file:
//
//   class MyFileDialog : public CFileDialog {
//     DECLARE_DYNAMIC(MyFileDialog)
//     ...
//   };
//   IMPLEMENT_DYNAMIC(MyFileDialog, CFileDialog)
#pragma once

#include "platform/types.h"

// The run-time description of one class: its name and its base's description.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;

  // True for this class and for every class it derives from.
  bool IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
      if (c == base) return true;
    }
    return false;
  }
};

// The description of `class_name`.
#define RUNTIME_CLASS(class_name) (&class_name::runtime_class_info)

// In the class body: declares the description and the override that returns it. Leaves the
// class in public access.
#define DECLARE_DYNAMIC(class_name)                   \
 public:                                              \
  static const CRuntimeClass runtime_class_info;      \
  const CRuntimeClass* GetRuntimeClass() const override;

// In one source file: defines the description, named after the class, with its base.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                       \
  const CRuntimeClass class_name::runtime_class_info{#class_name, RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
