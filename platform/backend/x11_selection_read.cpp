// Reading another program's selection into our hidden window's property, one question at a
// time: text is asked for as UTF8_STRING, then as STRING; "has it text?" reads the owner's
// TARGETS. Large answers arrive in pieces (INCR). SelectionNotify events we did not ask for
// (drag and drop reads its own) are left alone.

#include <algorithm>
#include <cstring>

#include "platform/backend/selection_text.h"
#include "platform/backend/x11_selections.h"

#include <X11/Xatom.h>

namespace platform::x11 {

// All reads share one transfer property, so only one may run at a time. A read that arrives
// meanwhile waits in the queue until FinishRead starts it.
void X11Selections::Read(std::shared_ptr<SelectionRead> read) {
  waiting_reads_.push_back(std::move(read));
  if (!incoming_) StartNextRead();
}

void X11Selections::StartNextRead() {
  // Reads that fail at once are answered here and the loop moves on; it stops when one is under
  // way or the queue is empty.
  while (!incoming_ && !waiting_reads_.empty()) {
    std::shared_ptr<SelectionRead> read = std::move(waiting_reads_.front());
    waiting_reads_.pop_front();
    // Time spent in the queue counts against the deadline, and without an owner nobody would
    // reply.
    if (read->Deadline() <= SelectionClock::now() ||
        XGetSelectionOwner(display_, AtomOf(read->which)) == None) {
      read->answer.set_value(std::nullopt);
      continue;
    }
    Incoming in;
    in.read = std::move(read);
    if (in.read->want == SelectionRead::Want::HasText) {
      in.targets = {names_.targets};
    } else {
      in.targets = {names_.utf8_string, XA_STRING};
    }
    // AskNextTarget works on incoming_, so the read must be stored there first.
    incoming_ = std::move(in);
    AskNextTarget();
  }
}

void X11Selections::AskNextTarget() {
  // A value left from an earlier question must not be taken for this answer.
  XDeleteProperty(display_, window_, names_.transfer);
  // next moves past the target being asked for, so the pending one is targets[next - 1]: after the
  // first question next is 1 and targets[0] is pending. Callers make sure a target is left.
  XConvertSelection(display_, AtomOf(incoming_->read->which), incoming_->targets[incoming_->next++],
                    names_.transfer, window_, CurrentTime);
}

void X11Selections::OnNotify(const XSelectionEvent& notify) {
  if (!incoming_ || incoming_->incremental || notify.requestor != window_ ||
      notify.selection != AtomOf(incoming_->read->which) ||
      notify.target != incoming_->targets[incoming_->next - 1]) {
    return;
  }
  // The owner refused this target; after UTF8_STRING a text read still has STRING to try.
  if (notify.property == None) {
    if (incoming_->next < incoming_->targets.size()) {
      AskNextTarget();
    } else {
      FinishRead(false);
    }
    return;
  }
  Atom type = 0;
  std::string bytes;
  if (!TakeProperty(&type, &bytes)) {
    FinishRead(false);
    return;
  }
  if (type == names_.incr) {
    // Taking the property deleted it, which asks the owner for the first piece.
    incoming_->incremental = true;
    incoming_->read->Extend();
    return;
  }
  incoming_->type = type;
  incoming_->bytes = std::move(bytes);
  FinishRead(true);
}

bool X11Selections::ContinueIncoming(const XPropertyEvent& change) {
  // False lets OnProperty offer the event to ContinueOutgoing.
  if (!incoming_ || !incoming_->incremental || change.window != window_ ||
      change.atom != names_.transfer) {
    return false;
  }
  // Deleting the property raises events too; they belong to this transfer but bring no data.
  if (change.state != PropertyNewValue) return true;
  Atom type = 0;
  std::string piece;
  if (!TakeProperty(&type, &piece)) {
    FinishRead(false);
  } else if (piece.empty()) {
    // An empty piece ends the transfer, and the bytes gathered so far become the answer.
    FinishRead(true);
  } else {
    incoming_->type = type;
    incoming_->bytes += piece;
    incoming_->read->Extend();
  }
  return true;
}

bool X11Selections::TakeProperty(Atom* type, std::string* bytes) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The True argument deletes the property once it is read to the end, which during INCR asks the
  // owner for the next piece.
  if (XGetWindowProperty(display_, window_, names_.transfer, 0, 0x1FFFFFFF, True, AnyPropertyType,
                         type, &format, &count, &after, &data) != Success) {
    return false;
  }
  // Xlib hands format 16 and 32 items as shorts and longs.
  const std::size_t item = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  // With 8-byte longs, 3 atoms fill 24 bytes here; FinishRead divides by sizeof(long) to get 3
  // back.
  if (data) bytes->assign(reinterpret_cast<const char*>(data), count * item);
  if (data) XFree(data);
  // A property that does not exist still reads as Success, but with type None.
  return *type != None;
}

void X11Selections::FinishRead(bool got_bytes) {
  // incoming_ is emptied before the answer goes out, since StartNextRead starts nothing while it
  // is set.
  Incoming in = std::move(*incoming_);
  incoming_.reset();
  XDeleteProperty(display_, window_, names_.transfer);
  // Stays nullopt when the read failed or the owner delivered a type not handled below.
  std::optional<std::string> answer;
  if (got_bytes && in.read->want == SelectionRead::Want::HasText) {
    if (in.type == XA_ATOM) {
      std::vector<long> atoms(in.bytes.size() / sizeof(long));
      std::memcpy(atoms.data(), in.bytes.data(), atoms.size() * sizeof(long));
      const Atom text_targets[] = {names_.utf8_string, XA_STRING, names_.text,
                                   names_.text_plain_utf8};
      for (long atom : atoms) {
        // One text target is enough; setting the answer at all is what says yes.
        if (std::find(std::begin(text_targets), std::end(text_targets), static_cast<Atom>(atom)) !=
            std::end(text_targets)) {
          answer = std::string();
        }
      }
    }
  } else if (got_bytes) {
    // Decoding follows the type the owner delivered, not the target that was asked for.
    if (in.type == names_.utf8_string || in.type == names_.text_plain_utf8) {
      answer = SelectionTextToUtf8(SelectionEncoding::Utf8, in.bytes);
    } else if (in.type == XA_STRING) {
      answer = SelectionTextToUtf8(SelectionEncoding::Latin1, in.bytes);
    }
  }
  in.read->answer.set_value(std::move(answer));
  StartNextRead();
}

}  // namespace platform::x11
