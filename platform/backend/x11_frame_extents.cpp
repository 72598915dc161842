// The frames the window manager draws around managed windows. The layer needs a window's frame
// extents when it creates the window, before there is anything to frame, so the backend asks the
// window manager ahead (_NET_REQUEST_FRAME_EXTENTS on a probe window with the same hints) and
// remembers the answer per kind of frame; the extents that real windows report later correct
// it. Without a window manager there are no frames.
#include <algorithm>

#include "platform/backend/x11_display.h"
#include "platform/backend/x11_errors.h"
#include "platform/window/window_query.h"

namespace platform::x11 {
namespace {

// How long a window manager gets to answer before the frame is taken as none.
constexpr std::chrono::milliseconds kProbeTimeout{500};
// How often the question is asked again meanwhile.
constexpr std::chrono::milliseconds kProbeResend{100};
// How long a thread creating a window waits for that answer at most.
constexpr std::chrono::milliseconds kFrameWait{1000};

bool operator!=(const RECT& a, const RECT& b) {
  return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}

}  // namespace

RECT X11Display::FrameExtents(DWORD style) {
  const Decor decor = DecorOf(style);
  if (decor == Decor::Unmanaged) return {};
  std::future<RECT> answer;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return {};
    if (wm_present_) {
      auto known = frame_cache_.find(decor);
      if (known != frame_cache_.end()) return known->second;
    }
    auto& waiters = frame_waiters_[decor];
    waiters.emplace_back();
    answer = waiters.back().get_future();
    // The first thread to ask starts the probe; later ones wait for the same answer.
    if (waiters.size() == 1) tasks_.push_back([this, decor] { StartProbe(decor); });
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wake_fd_, &one, sizeof one);
  if (answer.wait_for(kFrameWait) != std::future_status::ready) return {};
  return answer.get();
}

void X11Display::DetectWindowManager() {
  // A window manager names a check window on the root that names itself again; a stale name
  // left by one that died points at a window that is gone.
  auto read_check = [&](::Window on, ::Window* out) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    ErrorTrap trap(display_);
    const bool ok = XGetWindowProperty(display_, on, atoms_.net_supporting_wm_check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
                    type == XA_WINDOW && format == 32 && count == 1;
    if (ok) *out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return ok && trap.Sync() == 0;
  };
  ::Window check = 0, again = 0;
  const bool present = read_check(root_, &check) && read_check(check, &again) && again == check;
  // Watch the check window so that the manager's end is noticed.
  if (present && check != wm_check_window_) {
    ErrorTrap trap(display_);
    XSelectInput(display_, check, StructureNotifyMask);
  }
  wm_check_window_ = present ? check : 0;
  std::lock_guard lock(mutex_);
  if (present != wm_present_) frame_cache_.clear();
  wm_present_ = present;
}

void X11Display::StartProbe(Decor decor) {
  // A window manager that started a moment ago may not have been noticed yet.
  DetectWindowManager();
  bool present;
  {
    std::lock_guard lock(mutex_);
    present = wm_present_;
  }
  if (!present) {
    std::vector<std::promise<RECT>> waiters;
    {
      std::lock_guard lock(mutex_);
      waiters.swap(frame_waiters_[decor]);
      frame_waiters_.erase(decor);
    }
    for (auto& waiter : waiters) waiter.set_value(RECT{});
    return;
  }
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const ::Window xid = XCreateWindow(display_, root_, 0, 0, 100, 100, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWEventMask, &attributes);
  NativeWindow hints_of;
  hints_of.xid = xid;
  hints_of.decor = decor;
  hints_of.client = {0, 0, 100, 100};
  SetSizeHints(hints_of);
  const Atom type = atoms_.net_wm_window_type_normal;
  XChangeProperty(display_, xid, atoms_.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  probes_.push_back({decor, xid, Clock::now() + kProbeTimeout, Clock::now()});
  SendProbeRequest(probes_.back(), Clock::now());
}

void X11Display::SendProbeRequest(Probe& probe, Clock::time_point now) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe.xid;
  request.xclient.message_type = atoms_.net_request_frame_extents;
  request.xclient.format = 32;
  XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
  // A manager still starting up drops requests: ask again until the deadline.
  probe.resend = now + kProbeResend;
}

void X11Display::FinishProbe(std::size_t index, RECT extents, bool cache) {
  const Probe probe = probes_[index];
  probes_.erase(probes_.begin() + static_cast<long>(index));
  XDestroyWindow(display_, probe.xid);
  std::vector<std::promise<RECT>> waiters;
  {
    std::lock_guard lock(mutex_);
    // A manager that does not answer gets no frames until its real windows report theirs.
    if (cache || !frame_cache_.count(probe.decor)) frame_cache_[probe.decor] = extents;
    waiters.swap(frame_waiters_[probe.decor]);
    frame_waiters_.erase(probe.decor);
  }
  for (auto& waiter : waiters) waiter.set_value(extents);
}

void X11Display::ExpireProbes(Clock::time_point now) {
  for (std::size_t i = 0; i < probes_.size();) {
    if (probes_[i].deadline <= now) {
      FinishProbe(i, RECT{}, false);
      continue;
    }
    if (probes_[i].resend <= now) SendProbeRequest(probes_[i], now);
    ++i;
  }
}

int X11Display::MillisecondsToProbeDeadline(Clock::time_point now) const {
  int soonest = -1;
  for (const Probe& probe : probes_) {
    const auto ms = std::max<long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(std::min(probe.deadline, probe.resend) - now)
               .count());
    if (soonest < 0 || ms < soonest) soonest = static_cast<int>(ms);
  }
  return soonest;
}

bool X11Display::ReadFrameExtents(::Window xid, RECT* extents) {
  Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  const bool ok = XGetWindowProperty(display_, xid, atoms_.net_frame_extents, 0, 4, False,
                                     XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
                  type == XA_CARDINAL && format == 32 && count == 4;
  if (ok) {
    // Format-32 properties come as longs: left, right, top, bottom.
    const long* v = reinterpret_cast<const long*>(data);
    *extents = {static_cast<LONG>(v[0]), static_cast<LONG>(v[2]), static_cast<LONG>(v[1]),
                static_cast<LONG>(v[3])};
  }
  if (data) XFree(data);
  return ok;
}

void X11Display::NoteFrameExtents(NativeWindow& w) {
  RECT extents;
  if (w.decor == Decor::Unmanaged || !ReadFrameExtents(w.xid, &extents)) return;
  {
    std::lock_guard lock(mutex_);
    frame_cache_[w.decor] = extents;
  }
  window::TopLevelInfo info;
  if (!window::QueryTopLevel(w.hwnd, &info)) return;
  const RECT frame{info.client_on_screen.left - info.window_on_screen.left,
                   info.client_on_screen.top - info.window_on_screen.top,
                   info.window_on_screen.right - info.client_on_screen.right,
                   info.window_on_screen.bottom - info.client_on_screen.bottom};
  // The manager framed this window otherwise than it said beforehand (or said nothing).
  if (frame != extents) window::ApplyNativeFrame(w.hwnd, extents);
}

}  // namespace platform::x11
