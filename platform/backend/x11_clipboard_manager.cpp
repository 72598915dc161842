// Handing the clipboard over at exit: what the process leaves on CLIPBOARD would die with it,
// so a clipboard manager (when one runs) is asked to take a copy (SAVE_TARGETS). The manager
// then asks for our targets as any requestor would; we serve it until it says it is done or a
// bounded time has passed.
#include <poll.h>

#include <algorithm>

#include "platform/backend/x11_selections.h"

#include <X11/Xatom.h>

namespace platform::x11 {
namespace {

constexpr std::chrono::seconds kHandOverWait{2};

}  // namespace

void X11Selections::HandOverClipboard() {
  RunQueued();
  Owned* owned = OwnedFor(names_.clipboard);
  if (!owned || XGetSelectionOwner(display_, names_.clipboard_manager) == None) return;
  // The manager is told which targets to keep: all but those about the selection itself.
  std::vector<long> keep;
  for (Atom target : TargetsOf(*owned)) {
    if (target != names_.targets && target != names_.timestamp && target != names_.multiple) {
      keep.push_back(static_cast<long>(target));
    }
  }
  XChangeProperty(display_, window_, names_.transfer, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(keep.data()),
                  static_cast<int>(keep.size()));
  XConvertSelection(display_, names_.clipboard_manager, names_.save_targets, names_.transfer,
                    window_, owned->since);
  XFlush(display_);

  const SelectionClock::time_point deadline = SelectionClock::now() + kHandOverWait;
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  for (;;) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      switch (event.type) {
        case SelectionRequest:
          OnRequest(event.xselectionrequest);
          break;
        case SelectionClear:
          OnClear(event.xselectionclear);
          break;
        case PropertyNotify:
          OnProperty(event.xproperty);
          break;
        case SelectionNotify:
          if (event.xselection.selection == names_.clipboard_manager) return;
          OnNotify(event.xselection);
          break;
        default:
          break;  // the program is ending: its windows need nothing more
      }
    }
    XFlush(display_);
    const SelectionClock::time_point now = SelectionClock::now();
    if (now >= deadline) return;
    Expire(now);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    const int next = MillisecondsToDeadline(now);
    const int timeout =
        next >= 0 ? std::min<int>(next, static_cast<int>(left)) : static_cast<int>(left);
    connection.revents = 0;
    poll(&connection, 1, timeout);
  }
}

}  // namespace platform::x11
