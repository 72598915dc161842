/*
 * Gives drawing calls one view of pixels, whether a bitmap or a surface owns them. A call locks
 * its DrawTarget with TargetLock, takes a Canvas from View, draws inside the clip and reports the
 * touched area through Changed. A target with neither owner has no mutex and yields an empty
 * canvas.
 */
#include "platform/gdi/draw_target.h"

#include <algorithm>

namespace platform::gdi {

RECT Canvas::Clipped(const RECT& logical) const {
  // In 64 bits: callers pass whatever rectangles they like, and the origin must not overflow
  // them on the way.
  auto cut = [](long long v, LONG low, LONG high) {
    return static_cast<LONG>(std::clamp<long long>(v, low, high));
  };
  // With origin.x 100 and a clip from 100 to 300, logical -20 to 50 becomes 100 to 150, while 250
  // to 400 collapses to the empty 300 to 300.
  RECT r{cut(static_cast<long long>(logical.left) + origin.x, clip.left, clip.right),
         cut(static_cast<long long>(logical.top) + origin.y, clip.top, clip.bottom),
         cut(static_cast<long long>(logical.right) + origin.x, clip.left, clip.right),
         cut(static_cast<long long>(logical.bottom) + origin.y, clip.top, clip.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

DrawTarget DrawTarget::OfBitmap(std::shared_ptr<Bitmap> bitmap) {
  DrawTarget target;
  target.bitmap_ = std::move(bitmap);
  return target;
}

DrawTarget DrawTarget::OfSurface(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  DrawTarget target;
  target.surface_ = std::move(surface);
  target.origin_ = origin;
  target.clip_ = clip;
  return target;
}

std::mutex* DrawTarget::Mutex() const {
  if (bitmap_) return &bitmap_->Mutex();
  if (surface_) return &surface_->Mutex();
  return nullptr;
}

Canvas DrawTarget::View() const {
  Canvas canvas;
  if (bitmap_) {
    canvas.top = bitmap_->TopRow();
    canvas.stride = bitmap_->Stride();
    canvas.width = bitmap_->Width();
    canvas.height = bitmap_->Height();
    canvas.clip = {0, 0, canvas.width, canvas.height};
  } else if (surface_) {
    canvas.top = surface_->Pixels();
    canvas.stride = surface_->Width();
    canvas.width = surface_->Width();
    canvas.height = surface_->Height();
    canvas.origin = origin_;
    // A surface can shrink under a context made when it was larger.
    canvas.clip = {std::max<LONG>(clip_.left, 0), std::max<LONG>(clip_.top, 0),
                   std::min<LONG>(clip_.right, canvas.width),
                   std::min<LONG>(clip_.bottom, canvas.height)};
    // A clip starting at 250 on a surface now 200 wide would end before it starts. Making it empty
    // also keeps low <= high, which std::clamp in Clipped requires.
    if (canvas.clip.right < canvas.clip.left) canvas.clip.right = canvas.clip.left;
    if (canvas.clip.bottom < canvas.clip.top) canvas.clip.bottom = canvas.clip.top;
  }
  return canvas;
}

void DrawTarget::Changed(const RECT& canvas_rect) const {
  if (surface_) surface_->MarkDirty(canvas_rect);
}

// The null checks keep two targets without pixels from counting as shared.
bool DrawTarget::SharesPixelsWith(const DrawTarget& other) const {
  return (bitmap_ && bitmap_ == other.bitmap_) || (surface_ && surface_ == other.surface_);
}

TargetLock::TargetLock(const DrawTarget& target) {
  if (std::mutex* m = target.Mutex()) first_ = std::unique_lock(*m);
}

TargetLock::TargetLock(const DrawTarget& a, const DrawTarget& b) {
  std::mutex* ma = a.Mutex();
  std::mutex* mb = b.Mutex();
  // Locking one std::mutex twice on a thread is undefined, so a blit within a single bitmap or
  // surface takes the one-lock branch below.
  if (ma && mb && ma != mb) {
    std::lock(*ma, *mb);
    first_ = std::unique_lock(*ma, std::adopt_lock);
    second_ = std::unique_lock(*mb, std::adopt_lock);
  } else if (ma) {
    first_ = std::unique_lock(*ma);
  } else if (mb) {
    first_ = std::unique_lock(*mb);
  }
}

}  // namespace platform::gdi
