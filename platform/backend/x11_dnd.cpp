// Files dragged in from other programs, by the XDND protocol (version 5, freedesktop.org), on
// the display thread. Every top-level window says it takes drops (XdndAware); the source then
// tells us of its drag with client messages, and we answer each position with XdndStatus:
// accepted, with a copy, only while the drag offers "text/uri-list" and the layer window under
// the pointer (or an ancestor) takes files. On the drop we fetch the list from the source
// (XdndSelection), turn it into local paths, hand them to the window as WM_DROPFILES and end
// with XdndFinished. The source draws the pointer from our answers.
//
// The layer window that would take the drop hears of the drag as WM_FILEDRAGOVER and
// WM_FILEDRAGLEAVE (drop_files.h), so that it can show what a drop there would do.
#include <poll.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11_display.h"
#include "platform/backend/x11_errors.h"
#include "platform/files/uri_list.h"
#include "platform/window/file_drop.h"

namespace platform::x11 {
namespace {

constexpr long kXdndVersion = 5;
// Sources older than version 3 send no XdndTypeList and are long gone.
constexpr long kOldestSourceVersion = 3;
// How long the drop waits for the source to hand over its data.
constexpr std::chrono::milliseconds kDataWait{1000};

}  // namespace

// The protocol's atoms and the drag in progress. Display thread only.
struct DndState {
  struct Atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, type_list, action_copy,
        uri_list, incr, data_property;
  } atoms;
  // An unmapped window of ours that receives the dropped data.
  ::Window requestor = 0;

  // The drag in progress (source 0 when there is none).
  ::Window source = 0;
  bool offers_uri_list = false;
  HWND hovered = nullptr;  // the layer window told WM_FILEDRAGOVER, which takes the drop
  HWND top = nullptr;      // the top-level window the pointer was last over
  POINT last{};            // where the pointer was last, on the screen

  void EndDrag() {
    if (hovered) window::NoteFileDragLeave(hovered);
    source = 0;
    offers_uri_list = false;
    hovered = nullptr;
    top = nullptr;
  }
};

namespace {

// The data of a property, whatever its length; nothing when it cannot be read. `type` receives
// its type.
std::optional<std::string> ReadWholeProperty(Display* display, ::Window window, Atom property,
                                             Atom* type) {
  std::string bytes;
  long offset = 0;  // in 32-bit units, as the request counts
  for (;;) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, offset, 1 << 16, False, AnyPropertyType,
                           &actual, &format, &count, &after, &data) != Success) {
      return std::nullopt;
    }
    *type = actual;
    const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    if (data) {
      bytes.append(reinterpret_cast<const char*>(data), count * unit);
      XFree(data);
    }
    if (actual == None) return std::nullopt;
    if (after == 0) return bytes;
    offset += static_cast<long>(count * static_cast<unsigned long>(format) / 32);
  }
}

struct EventWanted {
  ::Window window;
  int type;
  Atom property;  // for PropertyNotify: the property, which must have a new value
};

Bool IsWanted(Display*, XEvent* event, XPointer arg) {
  const auto& wanted = *reinterpret_cast<const EventWanted*>(arg);
  if (event->type != wanted.type || event->xany.window != wanted.window) return False;
  if (wanted.type == PropertyNotify) {
    return event->xproperty.atom == wanted.property && event->xproperty.state == PropertyNewValue;
  }
  return True;
}

// Takes the first event `wanted` describes off the queue, waiting for it until `deadline`;
// other events stay queued in order for the display loop.
bool WaitForEvent(Display* display, const EventWanted& wanted, Clock::time_point deadline,
                  XEvent* event) {
  for (;;) {
    if (XCheckIfEvent(display, event, &IsWanted,
                      reinterpret_cast<XPointer>(const_cast<EventWanted*>(&wanted)))) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
  }
}

void SendToSource(Display* display, ::Window source, Atom type, const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = source;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  // The source may be gone by now; that is no error of ours.
  ErrorTrap trap(display);
  XSendEvent(display, source, False, NoEventMask, &event);
  trap.Sync();
}

// Drops the PropertyNotify events already queued for the requestor: a new value of the
// property that was read meanwhile must not pass for the next piece of the data.
void ForgetPropertyEvents(Display* display, const DndState& d) {
  const EventWanted stale{d.requestor, PropertyNotify, d.atoms.data_property};
  XEvent event;
  while (XCheckIfEvent(display, &event, &IsWanted,
                       reinterpret_cast<XPointer>(const_cast<EventWanted*>(&stale)))) {
  }
}

// The property the source put the data in: read, then deleted (which, for data that comes in
// pieces, asks the source for the next one).
std::optional<std::string> TakeData(Display* display, const DndState& d, Atom* type) {
  std::optional<std::string> data =
      ReadWholeProperty(display, d.requestor, d.atoms.data_property, type);
  ForgetPropertyEvents(display, d);
  XDeleteProperty(display, d.requestor, d.atoms.data_property);
  XFlush(display);
  return data;
}

// The data the source converted XdndSelection to, once XConvertSelection has asked for it;
// nothing when the source refuses or does not answer in time.
std::optional<std::string> FetchDroppedData(Display* display, const DndState& d) {
  XFlush(display);
  XEvent event;
  if (!WaitForEvent(display, {d.requestor, SelectionNotify, None}, Clock::now() + kDataWait,
                    &event) ||
      event.xselection.property == None) {
    return std::nullopt;
  }
  Atom type = None;
  std::optional<std::string> data = TakeData(display, d, &type);
  if (!data || type != d.atoms.incr) return data;
  // A large list comes in pieces (the ICCCM's INCR): each new value of the property is the next
  // piece, and an empty one ends the data.
  std::string whole;
  for (;;) {
    if (!WaitForEvent(display, {d.requestor, PropertyNotify, d.atoms.data_property},
                      Clock::now() + kDataWait, &event)) {
      return std::nullopt;
    }
    std::optional<std::string> piece = TakeData(display, d, &type);
    if (!piece) return std::nullopt;
    if (piece->empty()) return whole;
    whole += *piece;
  }
}

POINT RootPoint(long packed) {
  return {static_cast<LONG>((packed >> 16) & 0xFFFF), static_cast<LONG>(packed & 0xFFFF)};
}

}  // namespace

void X11Display::SetUpDnd() {
  dnd_ = std::make_shared<DndState>();
  const char* names[] = {
      "XdndAware",     "XdndEnter",    "XdndPosition",           "XdndStatus",   "XdndLeave",
      "XdndDrop",      "XdndFinished", "XdndSelection",          "XdndTypeList", "XdndActionCopy",
      "text/uri-list", "INCR",         "VELLUMARK_DROPPED_FILES"};
  DndState& d = *dnd_;
  static_assert(sizeof(DndState::Atoms) == std::size(names) * sizeof(Atom));
  XInternAtoms(display_, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
               reinterpret_cast<Atom*>(&d.atoms));
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;  // the pieces of a large list (INCR)
  d.requestor = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attributes);
}

void X11Display::AnnounceDnd(::Window xid) {
  XChangeProperty(display_, xid, dnd_->atoms.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&kXdndVersion), 1);
}

bool X11Display::OnDndMessage(const XClientMessageEvent& e) {
  DndState& d = *dnd_;
  const Atom type = e.message_type;
  if (e.format != 32 || (type != d.atoms.enter && type != d.atoms.position &&
                         type != d.atoms.leave && type != d.atoms.drop)) {
    return false;
  }
  NativeWindow* w = FindX(e.window);
  if (!w) return true;
  const auto source = static_cast<::Window>(e.data.l[0]);

  if (type == d.atoms.enter) {
    d.EndDrag();  // a drag that ended without a word from its source
    const long version = (e.data.l[1] >> 24) & 0xFF;
    if (version < kOldestSourceVersion || version > kXdndVersion) return true;
    d.source = source;
    std::vector<Atom> offered;
    if (e.data.l[1] & 1) {
      // More than three types: the full list is on the source window.
      ErrorTrap trap(display_);
      Atom list_type = None;
      if (const auto list = ReadWholeProperty(display_, source, d.atoms.type_list, &list_type)) {
        const auto* atoms = reinterpret_cast<const long*>(list->data());
        offered.assign(atoms, atoms + list->size() / sizeof(long));
      }
      trap.Sync();
    } else {
      for (int i = 2; i < 5; ++i) offered.push_back(static_cast<Atom>(e.data.l[i]));
    }
    d.offers_uri_list =
        std::find(offered.begin(), offered.end(), d.atoms.uri_list) != offered.end();
    return true;
  }
  if (source != d.source || d.source == 0) return true;

  if (type == d.atoms.position) {
    d.last = RootPoint(e.data.l[2]);
    d.top = w->hwnd;
    const HWND target = d.offers_uri_list ? window::FileDropTargetAt(d.last, w->hwnd) : nullptr;
    if (target != d.hovered && d.hovered) window::NoteFileDragLeave(d.hovered);
    d.hovered = target;
    if (target) window::NoteFileDragOver(target, d.last);
    // Bit 1 asks for every move, with no rectangle of silence: what a drop does depends on
    // the point (each half of the main window converts its own way).
    SendToSource(display_, source, d.atoms.status,
                 {static_cast<long>(e.window), (target ? 1L : 0L) | 2L, 0, 0,
                  target ? static_cast<long>(d.atoms.action_copy) : 0L});
    return true;
  }
  if (type == d.atoms.leave) {
    d.EndDrag();
    return true;
  }

  // The drop. It counts only where the last position was accepted and still would be.
  const ::Window target_xid = e.window;
  const HWND target = d.hovered;
  const POINT at = d.last;
  const Time time = static_cast<Time>(e.data.l[2]);
  const bool wanted = target && window::FileDropTargetAt(at, d.top) == target;
  d.EndDrag();
  std::vector<std::string> paths;
  if (wanted) {
    XConvertSelection(display_, d.atoms.selection, d.atoms.uri_list, d.atoms.data_property,
                      d.requestor, time);
    if (std::optional<std::string> list = FetchDroppedData(display_, d)) {
      paths = files::LocalPathsOfUriList(*list);
    }
  }
  const bool delivered =
      !paths.empty() && window::DeliverDroppedFiles(target, at, std::move(paths));
  SendToSource(display_, source, d.atoms.finished,
               {static_cast<long>(target_xid), delivered ? 1L : 0L,
                delivered ? static_cast<long>(d.atoms.action_copy) : 0L, 0, 0});
  return true;
}

}  // namespace platform::x11
