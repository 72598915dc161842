// Owning selections: the hidden window that owns them and receives what we read, claiming with
// a real server time (the ICCCM forbids CurrentTime there), giving up, and losing to another
// program. Also the glue between the display thread and the layer threads that ask.
#include "platform/backend/x11_selections.h"

#include "platform/backend/x11_display.h"

namespace platform::x11 {

SelectionRead::SelectionRead(Selection which, Want want, std::chrono::milliseconds patience)
    : which(which), want(want), patience(patience) {
  Extend();
}

SelectionClock::time_point SelectionRead::Deadline() const {
  return SelectionClock::time_point(SelectionClock::duration(deadline_.load()));
}

void SelectionRead::Extend() {
  deadline_ = (SelectionClock::now() + patience).time_since_epoch().count();
}

std::optional<std::string> AskSelection(X11Display& display, Selection which,
                                        SelectionRead::Want want,
                                        std::chrono::milliseconds patience) {
  if (display.OnDisplayThread()) return std::nullopt;
  auto read = std::make_shared<SelectionRead>(which, want, patience);
  std::future<std::optional<std::string>> answer = read->answer.get_future();
  display.Post([d = &display, read] { d->Selections().Read(read); });
  // The display thread answers by the deadline itself; the margin covers its turn of the loop.
  constexpr std::chrono::milliseconds kMargin{200};
  // A question posted after the display closed is dropped unanswered: the deadline ends it.
  while (answer.wait_until(read->Deadline() + kMargin) != std::future_status::ready) {
    if (SelectionClock::now() >= read->Deadline() + kMargin) return std::nullopt;
  }
  return answer.get();
}

X11Selections::X11Selections(Display* display, ::Window root) : display_(display) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  attributes.override_redirect = True;
  window_ = XCreateWindow(display, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                          CopyFromParent, CWEventMask | CWOverrideRedirect, &attributes);
  const char* names[] = {"CLIPBOARD",
                         "TARGETS",
                         "TIMESTAMP",
                         "MULTIPLE",
                         "INCR",
                         "UTF8_STRING",
                         "TEXT",
                         "text/plain;charset=utf-8",
                         "image/png",
                         "image/bmp",
                         "CLIPBOARD_MANAGER",
                         "SAVE_TARGETS",
                         "_VELLUMARK_SELECTION",
                         "_VELLUMARK_TIMESTAMP"};
  static_assert(sizeof(Names) == sizeof names / sizeof names[0] * sizeof(Atom));
  XInternAtoms(display, const_cast<char**>(names), sizeof names / sizeof names[0], False,
               reinterpret_cast<Atom*>(&names_));
  // A quarter of the largest request the server takes without the big-requests extension,
  // as other toolkits do: old requestors cannot take more in one property.
  piece_limit_ = static_cast<std::size_t>(XMaxRequestSize(display));
}

void X11Selections::Close() {
  if (incoming_) incoming_->read->answer.set_value(std::nullopt);
  incoming_.reset();
  for (auto& read : waiting_reads_) read->answer.set_value(std::nullopt);
  waiting_reads_.clear();
  owned_.clear();
  outgoing_.clear();
  XDestroyWindow(display_, window_);
}

void X11Selections::Queue(std::function<void(X11Selections&)> work) {
  std::lock_guard lock(queue_mutex_);
  queue_.push_back(std::move(work));
}

void X11Selections::RunQueued() {
  std::vector<std::function<void(X11Selections&)>> work;
  {
    std::lock_guard lock(queue_mutex_);
    work.swap(queue_);
  }
  for (auto& item : work) item(*this);
}

Atom X11Selections::AtomOf(Selection which) const {
  return which == Selection::Clipboard ? names_.clipboard : XA_PRIMARY;
}

X11Selections::Owned* X11Selections::OwnedFor(Atom selection) {
  auto it = owned_.find(selection);
  return it == owned_.end() ? nullptr : &it->second;
}

namespace {

struct StampWanted {
  ::Window window;
  Atom property;
};

Bool IsStamp(Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<const StampWanted*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->property;
}

}  // namespace

Time X11Selections::ServerTime() {
  // Appending nothing to a property changes nothing, but the server still reports the change
  // with its time.
  XChangeProperty(display_, window_, names_.stamp, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  StampWanted wanted{window_, names_.stamp};
  XEvent event;
  XIfEvent(display_, &event, &IsStamp, reinterpret_cast<XPointer>(&wanted));
  return event.xproperty.time;
}

void X11Selections::Claim(Selection which, std::shared_ptr<const SelectionOffer> offer,
                          std::function<void()> lost) {
  const Atom selection = AtomOf(which);
  const Time now = ServerTime();
  XSetSelectionOwner(display_, selection, window_, now);
  if (XGetSelectionOwner(display_, selection) != window_) {
    // Another program claimed it with a later time than ours: the offer is stale already.
    owned_.erase(selection);
    if (lost) lost();
    return;
  }
  Owned& owned = owned_[selection];
  owned = Owned{};
  owned.offer = std::move(offer);
  owned.lost = std::move(lost);
  owned.since = now;
}

void X11Selections::Release(Selection which) {
  auto it = owned_.find(AtomOf(which));
  if (it == owned_.end()) return;
  // With our claim's time, so that the server ignores it if another program owns it by now.
  XSetSelectionOwner(display_, it->first, None, it->second.since);
  owned_.erase(it);
}

void X11Selections::OnClear(const XSelectionClearEvent& clear) {
  if (clear.window != window_ || !OwnedFor(clear.selection)) return;
  // A clear sent before a later claim of ours is old news.
  if (XGetSelectionOwner(display_, clear.selection) == window_) return;
  Lose(clear.selection);
}

void X11Selections::Lose(Atom selection) {
  auto it = owned_.find(selection);
  if (it == owned_.end()) return;
  std::function<void()> lost = std::move(it->second.lost);
  owned_.erase(it);
  if (lost) lost();
}

void X11Display::OnSelection(XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      selections_->OnRequest(event.xselectionrequest);
      break;
    case SelectionClear:
      selections_->OnClear(event.xselectionclear);
      break;
    case SelectionNotify:
      selections_->OnNotify(event.xselection);
      break;
    default:
      break;
  }
}

}  // namespace platform::x11
