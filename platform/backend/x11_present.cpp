// Presentation: the dirty part of a window's surface is copied into the window's image and sent
// to the server, at most once per kPresentInterval per window, so that a window repainted every
// few milliseconds costs the server (and us) only what the screen can show (display thread
// only).
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/backend/x11_display.h"

namespace platform::x11 {
namespace {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{} : r;
}

// One row of a dirty rectangle: surfaces and X images share the pixel layout.
void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
  std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

}  // namespace

void X11Display::PresentDue(Clock::time_point now) {
  for (auto& [hwnd, w] : windows_) {
    if (!w->present_wanted || !w->mapped || w->image.InFlight()) continue;
    if (now - w->last_present < kPresentInterval) continue;
    Present(*w, now);
  }
}

int X11Display::MillisecondsToNextPresent(Clock::time_point now) const {
  int soonest = -1;
  for (const auto& [hwnd, w] : windows_) {
    // A window waiting for the server's completion is woken by that event, not by time.
    if (!w->present_wanted || !w->mapped || w->image.InFlight()) continue;
    const auto wait = w->last_present + kPresentInterval - now;
    const auto ms = std::max<long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    if (soonest < 0 || ms < soonest) soonest = static_cast<int>(ms);
  }
  return soonest;
}

void X11Display::Present(NativeWindow& w, Clock::time_point now) {
  w.present_wanted = false;
  if (!w.surface) return;
  Surface& surface = *w.surface;
  std::unique_lock lock(surface.Mutex());
  RECT dirty = surface.TakeDirty();
  if (IsEmpty(dirty)) return;
  if (w.image.Width() != surface.Width() || w.image.Height() != surface.Height()) {
    // Making an image talks to the server (shared memory); the surface need not wait for it.
    const int width = surface.Width(), height = surface.Height();
    lock.unlock();
    w.image.Reset(display_, visual_, depth_, width, height, &use_shm_);
    lock.lock();
    // A fresh image holds nothing yet; the surface may have changed size again meanwhile.
    dirty = {0, 0, surface.Width(), surface.Height()};
    surface.TakeDirty();
  }
  dirty = Intersect(dirty, {0, 0, std::min(surface.Width(), w.image.Width()),
                            std::min(surface.Height(), w.image.Height())});
  for (LONG y = dirty.top; y < dirty.bottom; ++y) {
    CopyRow(w.image.Row(y) + dirty.left, surface.Row(y) + dirty.left, dirty.right - dirty.left);
  }
  lock.unlock();
  if (IsEmpty(dirty)) return;
  w.image.Put(w.xid, gc_, dirty);
  w.last_present = now;
  presents_.fetch_add(1, std::memory_order_relaxed);
}

void X11Display::OnShmCompletion(XEvent& event) {
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
  if (NativeWindow* w = FindX(done.drawable)) w->image.Completed();
}

}  // namespace platform::x11
