/*
 * Plays the source of an XDND drag over its own X connection. The constructor makes a window to
 * speak for, gets a server time and takes the drag selection; MoveTo then enters and positions
 * over the aware window at a point, and Leave or Drop ends the visit, with target_ holding the
 * current window between calls. After construction events are read only in WaitFor, so the
 * target's requests for data are served while a status or finish is awaited.
 */
#include "tests/platform_x11/xdnd_source.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vellumark::x11test {
namespace {

constexpr long kVersion = 5;
constexpr std::chrono::seconds kAnswerWait{5};

// Test for XIfEvent, which blocks until it returns true and leaves the events it rejects in the
// queue.
Bool IsPropertyChange(Display*, XEvent* event, XPointer window) {
  return event->type == PropertyNotify &&
         event->xproperty.window == *reinterpret_cast<::Window*>(window);
}

}  // namespace

XdndSource::XdndSource(std::vector<Offer> offers) : offers_(std::move(offers)) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  Display* d = display_;
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  // An input-only window that is never mapped: it shows nothing and serves to own the selection
  // and receive the target's messages.
  window_ = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                          CopyFromParent, CWEventMask, &attributes);
  // A real server time for owning the selection and stamping the drag's messages: that of a
  // property change (an empty append).
  ::Window w = window_;
  XChangeProperty(d, w, Intern("XdndTypeList"), XA_ATOM, 32, PropModeAppend, nullptr, 0);
  XEvent event;
  XIfEvent(d, &event, &IsPropertyChange, reinterpret_cast<XPointer>(&w));
  time_ = event.xproperty.time;
  // XdndEnter has room for three types, so a longer list is published on the window. MoveTo sets
  // its "more types" bit under the same condition, and the two must stay in step.
  if (offers_.size() > 3) {
    std::vector<long> types;
    for (const Offer& offer : offers_)
      types.push_back(static_cast<long>(Intern(offer.type.c_str())));
    XChangeProperty(d, w, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()),
                    static_cast<int>(types.size()));
  }
  // Owning the selection is what makes the server send the target's data requests here.
  XSetSelectionOwner(d, Intern("XdndSelection"), w, time_);
  XSync(d, False);
}

XdndSource::~XdndSource() {
  if (display_) XCloseDisplay(display_);
}

unsigned long XdndSource::Intern(const char* name) { return XInternAtom(display_, name, False); }

std::string XdndSource::NameOf(unsigned long atom) {
  if (atom == None) return "";
  char* name = XGetAtomName(display_, atom);
  std::string text = name ? name : "";
  if (name) XFree(name);
  return text;
}

XWindowId XdndSource::AwareWindowAt(POINT screen, long* version) {
  Display* d = display_;
  const ::Window root = DefaultRootWindow(d);
  for (::Window at = root;;) {
    int x = 0, y = 0;
    ::Window child = None;
    // Goes down one level per turn, to the child of `at` under the point, so frames and other
    // unaware windows are passed through. The outermost aware window wins; when no child is left,
    // the answer is 0.
    if (!XTranslateCoordinates(d, root, at, screen.x, screen.y, &x, &y, &child) || child == None) {
      return 0;
    }
    at = child;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, at, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      // A missing, empty or zero value does not count as aware, and the descent goes on.
      const long announced = count == 1 ? *reinterpret_cast<long*>(data) : 0;
      XFree(data);
      if (announced > 0) {
        if (version) *version = announced;
        return at;
      }
    }
  }
}

void XdndSource::Send(XWindowId to, const char* message, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = Intern(message);
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display_, to, False, NoEventMask, &event);
  XFlush(display_);
}

XdndSource::Answer XdndSource::MoveTo(POINT screen) {
  const XWindowId target = AwareWindowAt(screen);
  // A change of window sends Leave to the old target before Enter to the new one. Moving within
  // the same window sends only another position.
  if (target != target_) {
    if (target_) Leave();
    target_ = target;
    if (!target_) return {};
    // The version sits in the top byte and bit 0 announces a longer type list: 0x05000000 for up
    // to three offers, 0x05000001 for more.
    long enter[5] = {static_cast<long>(window_), (kVersion << 24) | (offers_.size() > 3 ? 1 : 0), 0,
                     0, 0};
    for (std::size_t i = 0; i < offers_.size() && i < 3; ++i) {
      enter[2 + i] = static_cast<long>(Intern(offers_[i].type.c_str()));
    }
    Send(target_, "XdndEnter", enter);
  }
  if (!target_) return {};
  // The point is packed with x in the upper 16 bits: (300, 40) gives 0x012C0028. Masking y keeps
  // the sign bits of a negative value out of x.
  Send(target_, "XdndPosition",
       {static_cast<long>(window_), 0, (static_cast<long>(screen.x) << 16) | (screen.y & 0xFFFF),
        static_cast<long>(time_), static_cast<long>(Intern("XdndActionCopy"))});
  long status[5];
  if (!WaitFor("XdndStatus", status)) return {};
  // Bit 0 of the second item says whether the target accepts, and the last item is the action it
  // chose.
  return {true, (status[1] & 1) != 0, NameOf(static_cast<unsigned long>(status[4]))};
}

void XdndSource::Leave() {
  if (!target_) return;
  Send(target_, "XdndLeave", {static_cast<long>(window_), 0, 0, 0, 0});
  target_ = 0;
}

XdndSource::Answer XdndSource::Drop() {
  if (!target_) return {};
  Send(target_, "XdndDrop", {static_cast<long>(window_), 0, static_cast<long>(time_), 0, 0});
  long finished[5];
  const bool answered = WaitFor("XdndFinished", finished);
  // Cleared only after the wait, because WaitFor matches the sender against target_. It is cleared
  // without an answer too, so the next MoveTo starts with a new Enter.
  target_ = 0;
  if (!answered) return {};
  return {true, (finished[1] & 1) != 0, NameOf(static_cast<unsigned long>(finished[2]))};
}

bool XdndSource::WaitFor(const char* message, long (&data)[5]) {
  const Atom wanted = Intern(message);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  for (;;) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) {
        // A target may fetch the data before it answers. Serving it here keeps both sides from
        // waiting for each other until the deadline.
        ServeRequest(&event);
      } else if (event.type == ClientMessage && event.xclient.message_type == wanted &&
                 static_cast<XWindowId>(event.xclient.data.l[0]) == target_) {
        // Reached only when the first item names the current target, so a late answer from a
        // window already left is dropped.
        for (int i = 0; i < 5; ++i) data[i] = event.xclient.data.l[i];
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // Sleeps until the connection has input, for at most 50 ms at a time. The queue is emptied
    // first, since events Xlib has already read no longer make the socket readable.
    poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
  }
}

void XdndSource::ServeRequest(const void* request_event) {
  const XSelectionRequestEvent& request =
      static_cast<const XEvent*>(request_event)->xselectionrequest;
  // Old clients may send no property; by ICCCM convention the target atom then names it.
  const Atom property = request.property != None ? request.property : request.target;
  // Each request is noted, including those refused below.
  requested_.push_back(NameOf(request.target));
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // None tells the requestor that it was refused. It stays unless one of the branches below has
  // stored data.
  reply.xselection.property = None;
  if (request.target == Intern("TARGETS")) {
    std::vector<long> types{static_cast<long>(Intern("TARGETS"))};
    for (const Offer& offer : offers_)
      types.push_back(static_cast<long>(Intern(offer.type.c_str())));
    XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()),
                    static_cast<int>(types.size()));
    reply.xselection.property = property;
  } else {
    for (const Offer& offer : offers_) {
      if (Intern(offer.type.c_str()) != request.target) continue;
      XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offer.data.data()),
                      static_cast<int>(offer.data.size()));
      reply.xselection.property = property;
      break;
    }
  }
  // Sent after the data is in place, because the requestor reads the property as soon as it gets
  // this event.
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

}  // namespace vellumark::x11test
