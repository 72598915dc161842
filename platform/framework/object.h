// CObject: the root of the framework's classes, carrying the run-time class name.
#pragma once

#include "platform/framework/runtime_class.h"

// Root of the framework's classes: a virtual destructor and the run-time class query.
// Framework objects are not copied.
class CObject {
 public:
  static const CRuntimeClass runtime_class_info;

  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

 protected:
  CObject() = default;
};
