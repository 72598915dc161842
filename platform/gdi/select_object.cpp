// Selecting objects into contexts, deleting objects, and reading an object's description.
#include <cstdint>
#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_objects.h"

using platform::gdi::Bitmap;
using platform::gdi::DeviceContext;
using platform::gdi::ObjectKind;
using platform::gdi::ObjectTable;

// A bitmap goes into one memory context at a time; a window context takes none. Brushes, pens
// and fonts may be selected into any number of contexts.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto context = platform::gdi::FindDeviceContext(dc);
  if (!context) return nullptr;
  if (platform::gdi::IsSysColorBrushValue(object)) {
    object = platform::gdi::SysColorBrushSelection(
                 static_cast<int>(reinterpret_cast<std::uintptr_t>(object)) - 1)
                 .handle;
  }
  ObjectTable& table = ObjectTable::Get();
  std::lock_guard lock(table.Mutex());
  auto found = table.FindLocked(object);
  if (!found || found->Kind() == ObjectKind::DeviceContext) return nullptr;
  const ObjectKind kind = found->Kind();
  if (kind == ObjectKind::Bitmap) {
    if (context->ContextType() != DeviceContext::Type::Memory) return nullptr;
    const bool here = context->Selected(kind).object == found;
    if (!here && !found->IsStock() && found->selections > 0) return nullptr;
  }
  if (!found->IsStock()) ++found->selections;
  platform::gdi::Selection previous = context->Exchange(kind, {object, found});
  if (previous.object && !previous.object->IsStock()) --previous.object->selections;
  return previous.handle;
}

// An object still selected into a context is not deleted (result FALSE), as the platform
// documents; stock objects ignore deletion.
BOOL DeleteObject(HGDIOBJ object) {
  ObjectTable& table = ObjectTable::Get();
  std::lock_guard lock(table.Mutex());
  auto found = table.FindLocked(object);
  if (!found || found->Kind() == ObjectKind::DeviceContext) return FALSE;
  if (found->IsStock()) return TRUE;
  if (found->selections > 0) return FALSE;
  table.RemoveLocked(object);
  return TRUE;
}

// Bitmaps give a BITMAP (bmBits set for DIB sections, with the height positive whatever the
// row order), fonts a LOGFONTA. Without a buffer the result is the size needed.
int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  auto found = ObjectTable::Get().Find(object);
  if (!found) return 0;
  if (found->Kind() == ObjectKind::Bitmap) {
    auto& bitmap = static_cast<Bitmap&>(*found);
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap.Width();
    info.bmHeight = bitmap.Height();
    info.bmWidthBytes = bitmap.Width() * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    info.bmBits = bitmap.IsDibSection() ? bitmap.Bits() : nullptr;
    std::memcpy(out, &info, sizeof info);
    return sizeof(BITMAP);
  }
  if (found->Kind() == ObjectKind::Font) {
    if (!out) return sizeof(LOGFONTA);
    if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
    std::memcpy(out, &static_cast<platform::gdi::Font&>(*found).Logical(), sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  return 0;
}
