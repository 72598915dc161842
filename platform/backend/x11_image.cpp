#include "platform/backend/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/backend/x11_errors.h"

namespace platform::x11 {
namespace {

bool HostIsLittleEndian() {
  const std::uint32_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

}  // namespace

Image::~Image() { Release(); }

void Image::Release() {
  if (!image_) return;
  if (shared_) {
    XShmDetach(display_, &shm_);
    // The server must let go of the segment before it disappears.
    XSync(display_, False);
    shmdt(shm_.shmaddr);
  }
  // The pixels are not Xlib's to free.
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
  plain_.clear();
  plain_.shrink_to_fit();
  shared_ = false;
  in_flight_ = false;
  width_ = height_ = 0;
}

void Image::Reset(Display* display, Visual* visual, int depth, int width, int height,
                  bool* use_shm) {
  Release();
  display_ = display;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (*use_shm) {
    image_ = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shm_, width_, height_);
    if (image_) {
      shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                          IPC_CREAT | 0600);
      shm_.shmaddr = shm_.shmid >= 0 ? static_cast<char*>(shmat(shm_.shmid, nullptr, 0))
                                     : reinterpret_cast<char*>(-1);
      bool attached = false;
      if (shm_.shmaddr != reinterpret_cast<char*>(-1)) {
        shm_.readOnly = False;
        ErrorTrap trap(display);
        attached = XShmAttach(display, &shm_) && trap.Sync() == 0;
      }
      // Marked for removal now, the segment goes away by itself once both sides detach, even
      // if this program dies.
      if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
      if (attached) {
        image_->data = shm_.shmaddr;
        shared_ = true;
        return;
      }
      // A remote server cannot reach our memory: fall back for good.
      if (shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
    *use_shm = false;
  }
  image_ = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width_, height_, 32, 0);
  // Pixels are written as this machine's 32-bit words; Xlib reorders them for a server of the
  // other byte order.
  image_->byte_order = HostIsLittleEndian() ? LSBFirst : MSBFirst;
  plain_.assign(static_cast<std::size_t>(image_->bytes_per_line) * height_, 0);
  image_->data = plain_.data();
}

void Image::Put(::Window window, GC gc, const RECT& rect) {
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  if (!image_ || w <= 0 || h <= 0) return;
  if (shared_) {
    XShmPutImage(display_, window, gc, image_, rect.left, rect.top, rect.left, rect.top, w, h,
                 True);
    in_flight_ = true;
  } else {
    XPutImage(display_, window, gc, image_, rect.left, rect.top, rect.left, rect.top, w, h);
  }
}

}  // namespace platform::x11
