/*
 * Keeps what a drawing call needs to know about an HDC: its attributes, its selected objects and
 * where its pixels are. Entry points look the handle up in the object table, and drawing calls
 * then copy the selections and a DrawTarget out of the context. Selections change through Exchange
 * while the table's lock is held, so the table's lock comes before the context's own.
 */
#include "platform/gdi/device_context.h"

#include <utility>

#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::gdi {

namespace {

// Leaves the bitmap slot empty; the memory context's constructor fills it afterwards, and a window
// context draws into its surface instead.
void SelectDefaults(std::array<Selection, 4>& selected) {
  selected[static_cast<std::size_t>(ObjectKind::Brush)] = StockSelection(WHITE_BRUSH);
  selected[static_cast<std::size_t>(ObjectKind::Pen)] = StockSelection(BLACK_PEN);
  selected[static_cast<std::size_t>(ObjectKind::Font)] = StockSelection(SYSTEM_FONT);
}

}  // namespace

DeviceContext::DeviceContext() : GdiObject(kKind), type_(Type::Memory) {
  SelectDefaults(selected_);
  selected_[Slot(ObjectKind::Bitmap)] = DefaultBitmapSelection();
}

DeviceContext::DeviceContext(HWND hwnd, std::shared_ptr<Surface> surface, POINT origin, RECT clip)
    : GdiObject(kKind),
      type_(Type::Window),
      hwnd_(hwnd),
      surface_(std::move(surface)),
      origin_(origin),
      clip_(clip) {
  SelectDefaults(selected_);
}

DrawTarget DeviceContext::Target() const {
  if (type_ == Type::Window) {
    // The surface, origin and clip never change after creation: no lock needed.
    if (!surface_) return DrawTarget();
    return DrawTarget::OfSurface(surface_, origin_, clip_);
  }
  // Another call may exchange the bitmap at any moment, so the pointer is copied under the lock; a
  // drawing call already under way stays with the bitmap it copied.
  std::lock_guard lock(mutex_);
  return DrawTarget::OfBitmap(
      std::static_pointer_cast<Bitmap>(selected_[Slot(ObjectKind::Bitmap)].object));
}

Attributes DeviceContext::GetAttributes() const {
  std::lock_guard lock(mutex_);
  return attributes_;
}

Selection DeviceContext::Selected(ObjectKind kind) const {
  std::lock_guard lock(mutex_);
  return selected_[Slot(kind)];
}

// The cast is unchecked and relies on Exchange having stored an object of the slot's own kind. The
// result is null once ReleaseSelectionsLocked has emptied the slot.
std::shared_ptr<Brush> DeviceContext::CurrentBrush() const {
  std::lock_guard lock(mutex_);
  return std::static_pointer_cast<Brush>(selected_[Slot(ObjectKind::Brush)].object);
}

std::shared_ptr<Pen> DeviceContext::CurrentPen() const {
  std::lock_guard lock(mutex_);
  return std::static_pointer_cast<Pen>(selected_[Slot(ObjectKind::Pen)].object);
}

std::shared_ptr<Font> DeviceContext::CurrentFont() const {
  std::lock_guard lock(mutex_);
  return std::static_pointer_cast<Font>(selected_[Slot(ObjectKind::Font)].object);
}

Selection DeviceContext::Exchange(ObjectKind kind, Selection next) {
  std::lock_guard lock(mutex_);
  Selection previous = std::move(selected_[Slot(kind)]);
  selected_[Slot(kind)] = std::move(next);
  return previous;
}

std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc) {
  return ObjectTable::Get().Find<DeviceContext>(dc);
}

// Leaves empty selections behind, so a second call finds no objects and lowers no count twice.
void ReleaseSelectionsLocked(DeviceContext& context) {
  for (ObjectKind kind : {ObjectKind::Bitmap, ObjectKind::Brush, ObjectKind::Pen, ObjectKind::Font}) {
    Selection selection = context.Exchange(kind, Selection{});
    // Stock objects are skipped, so code that counts a selection in must skip them too, or the
    // counts drift.
    if (selection.object && !selection.object->IsStock()) --selection.object->selections;
  }
}

}  // namespace platform::gdi

HDC CreateCompatibleDC(HDC dc) {
  using platform::gdi::DeviceContext;
  // A null context is accepted, but any other value must name a live one; nothing is copied from
  // it.
  if (dc && !platform::gdi::FindDeviceContext(dc)) return nullptr;
  return static_cast<HDC>(
      platform::gdi::ObjectTable::Get().Add(std::make_shared<DeviceContext>()));
}

// Window contexts go back through ReleaseDC, never DeleteDC.
BOOL DeleteDC(HDC dc) {
  using namespace platform::gdi;
  ObjectTable& table = ObjectTable::Get();
  // Held from lookup to removal, so the handle cannot be removed by another thread in between and
  // the selection counts change under the lock that guards them.
  std::lock_guard lock(table.Mutex());
  auto object = table.FindLocked(dc);
  if (!object || object->Kind() != ObjectKind::DeviceContext) return FALSE;
  auto& context = static_cast<DeviceContext&>(*object);
  if (context.ContextType() != DeviceContext::Type::Memory) return FALSE;
  ReleaseSelectionsLocked(context);
  table.RemoveLocked(dc);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!platform::gdi::FindDeviceContext(dc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return platform::ScaleDpi();
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

// Modes run from BLACKONWHITE (1) to HALFTONE (4), so a result of 0 means failure and cannot be
// mistaken for a previous mode.
int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  auto context = platform::gdi::FindDeviceContext(dc);
  if (!context) return 0;
  return context->Change([mode](platform::gdi::Attributes& a) {
    return std::exchange(a.stretch_mode, mode);
  });
}

int GetStretchBltMode(HDC dc) {
  auto context = platform::gdi::FindDeviceContext(dc);
  return context ? context->GetAttributes().stretch_mode : 0;
}
