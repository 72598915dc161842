/*
 * Maps drawing handles to shared objects under one lock. Find and Remove take it and call their
 * Locked forms, which also serve callers that already hold it through Mutex().
 */
#include "platform/gdi/gdi_object.h"

namespace platform::gdi {

ObjectTable& ObjectTable::Get() {
  // Never destroyed: stock objects and contexts may still be in use by threads that outlive
  // static destruction.
  static ObjectTable* table = new ObjectTable;
  return *table;
}

void* ObjectTable::Add(std::shared_ptr<GdiObject> object) {
  std::lock_guard lock(mutex_);
  const std::uintptr_t id = next_;
  // The first handles are 0x10000 and 0x10004.
  next_ += 4;
  objects_.emplace(id, std::move(object));
  return reinterpret_cast<void*>(id);
}

std::shared_ptr<GdiObject> ObjectTable::Find(const void* handle) const {
  std::lock_guard lock(mutex_);
  // The mutex is not recursive, so code holding it must call the Locked form directly.
  return FindLocked(handle);
}

std::shared_ptr<GdiObject> ObjectTable::FindLocked(const void* handle) const {
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<GdiObject> ObjectTable::Remove(const void* handle) {
  std::lock_guard lock(mutex_);
  return RemoveLocked(handle);
}

std::shared_ptr<GdiObject> ObjectTable::RemoveLocked(const void* handle) {
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == objects_.end()) return nullptr;
  // Moved out before the erase, so the table's reference passes to the caller and dropping it can
  // run the destructor outside this lock.
  std::shared_ptr<GdiObject> object = std::move(it->second);
  objects_.erase(it);
  return object;
}

}  // namespace platform::gdi
