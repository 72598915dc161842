#include "platform/framework/object.h"

const CRuntimeClass CObject::runtime_class_info{"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &runtime_class_info; }
