#include "platform/backend/x11_image.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/backend/x11_errors.h"

namespace platform::x11 {
namespace {

bool HostIsLittleEndian() {
  const std::uint32_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// Attaches segment `id` of `size` bytes over an anonymous mapping made for it first. The memory
// is the same either way; the mapping is for ThreadSanitizer, which does not see shmat: it would
// take the segment's addresses for memory still written by whoever last mapped them (a font
// cache fontconfig has since unmapped) and report this thread's first copy into it as a race.
// mmap, which it does see, hands the addresses to this thread first. -1 on failure.
char* AttachSegment(int id, std::size_t size) {
  void* place = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (place == MAP_FAILED) return static_cast<char*>(shmat(id, nullptr, 0));
  void* attached = shmat(id, place, SHM_REMAP);
  if (attached == reinterpret_cast<void*>(-1)) munmap(place, size);
  return static_cast<char*>(attached);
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
      const std::size_t size = static_cast<std::size_t>(image_->bytes_per_line) * height_;
      shm_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
      shm_.shmaddr = shm_.shmid >= 0 ? AttachSegment(shm_.shmid, size) : reinterpret_cast<char*>(-1);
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
