// Device contexts: memory contexts that draw into a selected bitmap, and window contexts that
// draw into a window's part of its top-level surface. A context holds its attributes and
// selected objects behind its own lock; drawing calls copy what they need out of it and then
// work on the target under the target's lock, so the two locks are never held together.
// Start reading the drawing module here, then draw_target.h, then fill.cpp as the simplest
// drawing call; text goes font.h -> text_source.h -> text_shaper.h -> text_render.h.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

namespace platform::gdi {

class Brush;
class Pen;
class Font;

// A handle together with the object it named when it was selected.
struct Selection {
  HGDIOBJ handle = nullptr;
  std::shared_ptr<GdiObject> object;
};

// The drawing attributes of a context, with the platform's defaults.
struct Attributes {
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  int stretch_mode = BLACKONWHITE;
  POINT position{0, 0};  // the pen's current position (MoveToEx, LineTo)
};

// One device context; see the file comment for the locking.
class DeviceContext : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::DeviceContext;
  enum class Type { Memory, Window };

  // A memory context, holding the default 1 × 1 bitmap until the caller selects one.
  DeviceContext();
  // A window context; `surface` may be null for a window that has nothing to draw on.
  DeviceContext(HWND hwnd, std::shared_ptr<Surface> surface, POINT origin, RECT clip);

  Type ContextType() const { return type_; }
  HWND Window() const { return hwnd_; }

  DrawTarget Target() const;
  Attributes GetAttributes() const;
  // Calls `change(Attributes&)` under the context's lock and returns what it returns.
  template <class F>
  auto Change(F change) {
    std::lock_guard lock(mutex_);
    return change(attributes_);
  }

  Selection Selected(ObjectKind kind) const;
  std::shared_ptr<Brush> CurrentBrush() const;
  std::shared_ptr<Pen> CurrentPen() const;
  std::shared_ptr<Font> CurrentFont() const;
  // Puts `next` in place of the selection of its kind and returns the previous one. The caller
  // holds ObjectTable::Mutex() and keeps the selection counts.
  Selection Exchange(ObjectKind kind, Selection next);

 private:
  static std::size_t Slot(ObjectKind kind) { return static_cast<std::size_t>(kind); }

  mutable std::mutex mutex_;
  Type type_;
  HWND hwnd_ = nullptr;
  std::shared_ptr<Surface> surface_;
  POINT origin_{0, 0};
  RECT clip_{0, 0, 0, 0};
  Attributes attributes_;
  std::array<Selection, 4> selected_;  // by ObjectKind: bitmap, brush, pen, font
};

std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc);
// Counts the context's selections out of their objects; the caller holds ObjectTable::Mutex().
void ReleaseSelectionsLocked(DeviceContext& context);

}  // namespace platform::gdi
