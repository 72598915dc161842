// The backend in use: headless unless another was installed first. A replaced backend is kept
// alive, since another thread may be inside one of its calls at that moment. The first call for
// the backend, or the first installed, starts the layer (platform/start.h).
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/backend/display_backend.h"
#include "platform/backend/headless_backend.h"
#include "platform/start.h"

namespace platform {
namespace {

struct BackendSlot {
  std::mutex mutex;
  std::atomic<DisplayBackend*> current{nullptr};
  std::vector<std::unique_ptr<DisplayBackend>> all;  // every backend ever installed
};

BackendSlot& Slot() {
  static BackendSlot* slot = new BackendSlot;
  return *slot;
}

}  // namespace

DisplayBackend& Backend() {
  BackendSlot& slot = Slot();
  if (DisplayBackend* backend = slot.current.load(std::memory_order_acquire)) return *backend;
  StartLayer();
  std::lock_guard lock(slot.mutex);
  if (!slot.current.load()) {
    slot.all.push_back(std::make_unique<HeadlessBackend>());
    slot.current.store(slot.all.back().get(), std::memory_order_release);
  }
  return *slot.current.load();
}

void SetBackend(std::unique_ptr<DisplayBackend> backend) {
  if (!backend) return;
  StartLayer();
  BackendSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.all.push_back(std::move(backend));
  slot.current.store(slot.all.back().get(), std::memory_order_release);
}

}  // namespace platform
