// The display thread: opening the connection, the loop that runs queued work, dispatches X
// events and presents, and stopping.
#include "platform/backend/x11_display.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backend/x11_errors.h"
#include "platform/backend/x11_selections.h"
#include "platform/window/messages.h"
#include "platform/window/scale_sources.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XShm.h>

namespace platform::x11 {
namespace {

void Wake(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

bool HostIsLittleEndian() {
  const std::uint32_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

}  // namespace

Decor DecorOf(DWORD style) {
  // Pop-ups without a caption (drop-down lists, menus) are placed exactly where the layer says
  // and are not framed: the window manager leaves them alone.
  if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) return Decor::Unmanaged;
  return (style & WS_THICKFRAME) ? Decor::Sizable : Decor::Fixed;
}

std::unique_ptr<X11Display> X11Display::Open(std::string* display_name, std::string* error) {
  InstallErrorHandlers();
  if (display_name) *display_name = XDisplayName(nullptr);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *error = "cannot open display";
    return nullptr;
  }
  const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0) {
    XCloseDisplay(display);
    *error = "cannot make an eventfd";
    return nullptr;
  }
  std::unique_ptr<X11Display> x(new X11Display(display, wake_fd));
  if (!x->CheckVisual(error)) return nullptr;

  const char* names[] = {"WM_PROTOCOLS",
                         "WM_DELETE_WINDOW",
                         "WM_STATE",
                         "UTF8_STRING",
                         "_NET_WM_NAME",
                         "_NET_WM_PID",
                         "_NET_WM_WINDOW_TYPE",
                         "_NET_WM_WINDOW_TYPE_NORMAL",
                         "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_FRAME_EXTENTS",
                         "_NET_REQUEST_FRAME_EXTENTS",
                         "_NET_SUPPORTING_WM_CHECK"};
  static_assert(sizeof(Atoms) == sizeof names / sizeof names[0] * sizeof(Atom));
  XInternAtoms(display, const_cast<char**>(names), sizeof names / sizeof names[0], False,
               reinterpret_cast<Atom*>(&x->atoms_));

  x->gc_ = XCreateGC(display, x->root_, 0, nullptr);
  // Shared memory only works when the server runs on this machine, and its images carry the
  // server's byte order, which must then be ours.
  x->use_shm_ = XShmQueryExtension(display) && ImageByteOrder(display) == (HostIsLittleEndian() ? LSBFirst : MSBFirst) &&
                std::getenv("VELLUMARK_X11_NO_SHM") == nullptr;
  if (x->use_shm_) x->shm_completion_ = XShmGetEventBase(display) + ShmCompletion;
  // Held keys repeat as presses only, without a release between, as the layer expects.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  // The root tells of screen size changes and of a window manager coming or going.
  XSelectInput(display, x->root_, StructureNotifyMask | PropertyChangeMask);
  x->screen_width_ = DisplayWidth(display, x->screen_);
  x->screen_height_ = DisplayHeight(display, x->screen_);
  if (const char* resources = XResourceManagerString(display)) x->resource_dpi_ = platform::ResourceDpi(resources);
  x->DetectWindowManager();
  x->OpenInputMethod();
  x->SetUpDnd();
  x->selections_ = std::make_unique<X11Selections>(display, x->root_);
  XFlush(display);

  x->thread_ = std::thread([p = x.get()] { p->Loop(); });
  x->thread_id_ = x->thread_.get_id();
  return x;
}

X11Display::X11Display(Display* display, int wake_fd)
    : display_(display),
      wake_fd_(wake_fd),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      visual_(DefaultVisual(display, screen_)),
      depth_(DefaultDepth(display, screen_)) {}

X11Display::~X11Display() { Stop(); }

bool X11Display::CheckVisual(std::string* error) {
  // Surfaces hold blue, green, red, 0 in 32-bit words: the usual true-colour layout, which
  // the server then takes as it is.
  bool ok = visual_->c_class == TrueColor && visual_->red_mask == 0xFF0000 &&
            visual_->green_mask == 0x00FF00 && visual_->blue_mask == 0x0000FF &&
            (depth_ == 24 || depth_ == 32);
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
  bool bpp32 = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth_) bpp32 = formats[i].bits_per_pixel == 32;
  }
  if (formats) XFree(formats);
  if (ok && bpp32) return true;
  *error = "the display's default visual is not 24-bit true colour";
  return false;
}

void X11Display::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = stopping_ = true;
    // Nobody will answer waiting frame questions any more.
    for (auto& [decor, waiters] : frame_waiters_) {
      for (auto& waiter : waiters) waiter.set_value(RECT{});
    }
    frame_waiters_.clear();
  }
  Wake(wake_fd_);
  // On the display thread itself (a program ended from inside its work), the loop ends at its
  // next turn and the connection is left to the end of the process.
  if (thread_.get_id() == std::this_thread::get_id()) return;
  if (thread_.joinable()) thread_.join();
  for (auto& [hwnd, w] : windows_) {
    if (w->ic) XDestroyIC(w->ic);
    w->image.Release();
  }
  windows_.clear();
  by_xid_.clear();
  if (selections_) selections_->Close();
  if (im_) XCloseIM(im_);
  if (gc_) XFreeGC(display_, gc_);
  XCloseDisplay(display_);
  // The wake-up descriptor stays open to the end of the process: another thread may have seen
  // the display running just before and still be writing to it, and a closed number could by
  // then name another file.
}

void X11Display::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
  }
  Wake(wake_fd_);
}

void X11Display::NoteSurfaceChanged(HWND top) {
  bool first;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    first = changed_surfaces_.insert(top).second;
  }
  // A window repainted many times between two turns of the loop wakes it once.
  if (first) Wake(wake_fd_);
}

bool X11Display::RunQueuedWork() {
  std::deque<std::function<void()>> tasks;
  std::unordered_set<HWND> changed;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    tasks.swap(tasks_);
    changed.swap(changed_surfaces_);
  }
  for (auto& task : tasks) task();
  for (HWND top : changed) {
    if (NativeWindow* w = Find(top)) w->present_wanted = true;
  }
  return true;
}

void X11Display::Loop() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  for (;;) {
    if (!RunQueuedWork()) {
      // The display is closing: what we leave on the clipboard is handed over first.
      selections_->HandOverClipboard();
      return;
    }
    XFlush(display_);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      // The input method sees every event first; what it takes (a key that starts a
      // composition, say) is not ours.
      if (XFilterEvent(&event, None)) continue;
      Dispatch(event);
    }
    const Clock::time_point now = Clock::now();
    PresentDue(now);
    ExpireProbes(now);
    MapOverdueWindows(now);
    selections_->Expire(now);
    XFlush(display_);
    // Replies read meanwhile may have queued events that poll() would not see.
    if (XQLength(display_) > 0) continue;
    int timeout = MillisecondsToNextPresent(now);
    const int probe = MillisecondsToProbeDeadline(now);
    if (timeout < 0 || (probe >= 0 && probe < timeout)) timeout = probe;
    const int show = MillisecondsToShowDeadline(now);
    if (timeout < 0 || (show >= 0 && show < timeout)) timeout = show;
    const int selection = selections_->MillisecondsToDeadline(now);
    if (timeout < 0 || (selection >= 0 && selection < timeout)) timeout = selection;
    fds[0].revents = fds[1].revents = 0;
    poll(fds, 2, timeout);
    if (fds[1].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] ssize_t n = read(wake_fd_, &count, sizeof count);
    }
  }
}

NativeWindow* X11Display::Find(HWND top) {
  auto it = windows_.find(top);
  return it == windows_.end() ? nullptr : it->second.get();
}

NativeWindow* X11Display::FindX(::Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : it->second;
}

}  // namespace platform::x11
