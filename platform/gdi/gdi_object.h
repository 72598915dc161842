// Drawing objects and the process-wide table that turns their handles back into objects. Every
// drawing call starts here: it looks its handles up, gets shared ownership of the objects, and
// so keeps working even if another thread deletes a handle in the middle of the call.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

enum class ObjectKind { Bitmap, Brush, Pen, Font, DeviceContext };

// Base of every object a drawing handle names: bitmaps, brushes, pens, fonts and contexts.
class GdiObject {
 public:
  explicit GdiObject(ObjectKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  ObjectKind Kind() const { return kind_; }
  // Stock objects live for the whole process; deleting one is harmless and does nothing.
  bool IsStock() const { return stock_; }
  void MarkStock() { stock_ = true; }

  // How many device contexts have this object selected. Guarded by ObjectTable::Mutex().
  int selections = 0;

 private:
  ObjectKind kind_;
  bool stock_ = false;
};

// Handle values are serial numbers that are never reused, so a handle that was deleted stays
// unknown for good instead of silently naming a newer object. They start well above the small
// integers that the platform lets stand for brushes (system colour index + 1).
class ObjectTable {
 public:
  static ObjectTable& Get();

  void* Add(std::shared_ptr<GdiObject> object);
  std::shared_ptr<GdiObject> Find(const void* handle) const;
  // The object if the handle is live and of T's kind.
  template <class T>
  std::shared_ptr<T> Find(const void* handle) const {
    std::shared_ptr<GdiObject> object = Find(handle);
    if (!object || object->Kind() != T::kKind) return nullptr;
    return std::static_pointer_cast<T>(object);
  }
  // Forgets the handle; the object lives on while calls in progress still hold it.
  std::shared_ptr<GdiObject> Remove(const void* handle);

  // Held by whoever reads or changes the selection counts of objects; the *Locked calls below
  // expect it held.
  std::mutex& Mutex() const { return mutex_; }
  std::shared_ptr<GdiObject> FindLocked(const void* handle) const;
  std::shared_ptr<GdiObject> RemoveLocked(const void* handle);

 private:
  mutable std::mutex mutex_;
  std::uintptr_t next_ = 0x10000;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects_;
};

}  // namespace platform::gdi
