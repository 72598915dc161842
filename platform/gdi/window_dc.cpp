/*
 * Window contexts live in the shared object table, and the handle callers hold is what the table
 * gave out for them, so releasing one means finding it there, checking its type and removing it.
 */
#include "platform/gdi/window_dc.h"

#include "platform/gdi/device_context.h"

namespace platform::gdi {

HDC CreateWindowDC(HWND hwnd, std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  return static_cast<HDC>(ObjectTable::Get().Add(
      std::make_shared<DeviceContext>(hwnd, std::move(surface), origin, clip)));
}

bool ReleaseWindowDC(HDC dc) {
  ObjectTable& table = ObjectTable::Get();
  // Held from lookup to removal, as the Locked calls below rely on it.
  std::lock_guard lock(table.Mutex());
  auto object = table.FindLocked(dc);
  if (!object || object->Kind() != ObjectKind::DeviceContext) return false;
  auto& context = static_cast<DeviceContext&>(*object);
  if (context.ContextType() != DeviceContext::Type::Window) return false;
  ReleaseSelectionsLocked(context);
  table.RemoveLocked(dc);
  return true;
}

HWND WindowOfDC(HDC dc) {
  auto context = FindDeviceContext(dc);
  return context ? context->Window() : nullptr;
}

}  // namespace platform::gdi
