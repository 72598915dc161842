// Sending large data in pieces (INCR): the property first holds only the size; each time the
// requestor deletes it, the next piece goes in, and an empty piece ends the transfer. A
// requestor that stops deleting is dropped after a while.
#include <algorithm>

#include "platform/backend/x11_errors.h"
#include "platform/backend/x11_selections.h"

namespace platform::x11 {
namespace {

// How long a requestor may take to ask for the next piece.
constexpr std::chrono::seconds kPieceWait{5};

}  // namespace

void X11Selections::Put(::Window requestor, Atom property, Atom type, Bytes data) {
  if (data->size() <= piece_limit_) {
    XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data->data()),
                    static_cast<int>(data->size()));
    return;
  }
  // We hear of the requestor's deletions only once we listen to its window's properties.
  XSelectInput(display_, requestor, PropertyChangeMask);
  const long size = static_cast<long>(data->size());
  XChangeProperty(display_, requestor, property, names_.incr, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  outgoing_.push_back(
      Outgoing{requestor, property, type, std::move(data), 0, SelectionClock::now() + kPieceWait});
}

bool X11Selections::ContinueOutgoing(const XPropertyEvent& change) {
  auto it = std::find_if(outgoing_.begin(), outgoing_.end(), [&](const Outgoing& o) {
    return o.requestor == change.window && o.property == change.atom;
  });
  if (it == outgoing_.end()) return false;
  // Our own writes come back as new values; only a deletion asks for more.
  if (change.state != PropertyDelete) return true;
  Outgoing& o = *it;
  const std::size_t piece = std::min(piece_limit_, o.data->size() - o.sent);
  ErrorTrap trap(display_);
  XChangeProperty(display_, o.requestor, o.property, o.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(o.data->data() + o.sent),
                  static_cast<int>(piece));
  o.sent += piece;
  o.deadline = SelectionClock::now() + kPieceWait;
  // The empty piece is the last; a requestor that has gone cannot take more either.
  if (piece == 0 || trap.Sync() != 0) EndOutgoing(static_cast<std::size_t>(it - outgoing_.begin()));
  return true;
}

void X11Selections::EndOutgoing(std::size_t index) {
  const ::Window requestor = outgoing_[index].requestor;
  outgoing_.erase(outgoing_.begin() + static_cast<std::ptrdiff_t>(index));
  const bool still_sending =
      std::any_of(outgoing_.begin(), outgoing_.end(),
                  [&](const Outgoing& o) { return o.requestor == requestor; });
  // Our own window keeps listening: it receives what we read.
  if (still_sending || requestor == window_) return;
  ErrorTrap trap(display_);
  XSelectInput(display_, requestor, NoEventMask);
}

bool X11Selections::OnProperty(const XPropertyEvent& change) {
  return ContinueIncoming(change) || ContinueOutgoing(change);
}

void X11Selections::Expire(SelectionClock::time_point now) {
  for (std::size_t i = outgoing_.size(); i-- > 0;) {
    if (outgoing_[i].deadline <= now) EndOutgoing(i);
  }
  if (incoming_ && incoming_->read->Deadline() <= now) FinishRead(false);
}

int X11Selections::MillisecondsToDeadline(SelectionClock::time_point now) const {
  std::optional<SelectionClock::time_point> next;
  for (const Outgoing& o : outgoing_) {
    if (!next || o.deadline < *next) next = o.deadline;
  }
  if (incoming_ && (!next || incoming_->read->Deadline() < *next)) {
    next = incoming_->read->Deadline();
  }
  if (!next) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
  return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

}  // namespace platform::x11
