// The desktop's selections (CLIPBOARD, PRIMARY) on the display thread (private: includes Xlib).
//
// The process owns a selection through a small hidden window of its own, answers other
// programs' requests for it as the ICCCM asks, and reads theirs through the same window. Large
// data goes in pieces (INCR) both ways; every transfer has a deadline so that a program that
// stops answering cannot hold the display thread's work. Start reading at Claim() and
// OnRequest(); the work is split by topic:
//   x11_selections.cpp          owning: claiming, releasing, losing, the hidden window
//   x11_selection_serve.cpp     answering requests: targets, conversions, MULTIPLE
//   x11_selection_incr.cpp      sending large data in pieces
//   x11_selection_read.cpp      reading another program's selection
//   x11_clipboard_manager.cpp   handing the clipboard to a clipboard manager at exit
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/selection_offer.h"

#include <X11/Xlib.h>

namespace platform::x11 {

using SelectionClock = std::chrono::steady_clock;

// A question about another program's selection: asked on a layer thread, answered on the
// display thread through the promise (an answer of nothing when there is no text). The asker
// waits until the deadline, which each piece of a large answer moves on by `patience`: a slow
// program that keeps sending is waited for, one that stops is not.
struct SelectionRead {
  enum class Want { Text, HasText };
  SelectionRead(Selection which, Want want, std::chrono::milliseconds patience);

  SelectionClock::time_point Deadline() const;
  void Extend();

  const Selection which;
  const Want want;
  const std::chrono::milliseconds patience;
  std::promise<std::optional<std::string>> answer;

 private:
  std::atomic<SelectionClock::rep> deadline_;
};

class X11Display;
// Asks the display thread and waits for its answer (any thread but the display thread, which
// would wait for itself: it gets nothing at once).
std::optional<std::string> AskSelection(X11Display& display, Selection which,
                                        SelectionRead::Want want,
                                        std::chrono::milliseconds patience);

// What the process owns and serves, and what it is reading. Display thread only, but for
// Queue(), which any thread may call, even after the display closed.
class X11Selections {
 public:
  X11Selections(Display* display, ::Window root);
  X11Selections(const X11Selections&) = delete;
  X11Selections& operator=(const X11Selections&) = delete;
  // Before the connection closes: answers pending reads with nothing, destroys the window.
  void Close();

  // Claims and releases wait here for the display thread rather than in its task queue, which
  // is dropped when the display closes: a claim made just before the program ends must still
  // reach the clipboard manager.
  void Queue(std::function<void(X11Selections&)> work);
  void RunQueued();

  void Claim(Selection which, std::shared_ptr<const SelectionOffer> offer,
             std::function<void()> lost);
  void Release(Selection which);
  void Read(std::shared_ptr<SelectionRead> read);

  void OnRequest(const XSelectionRequestEvent& request);
  void OnClear(const XSelectionClearEvent& clear);
  void OnNotify(const XSelectionEvent& notify);
  // True when the change belongs to one of our transfers.
  bool OnProperty(const XPropertyEvent& change);

  // Ends transfers and reads past their deadline.
  void Expire(SelectionClock::time_point now);
  // Until the next deadline; -1 when nothing waits.
  int MillisecondsToDeadline(SelectionClock::time_point now) const;

  // At the display's closing: if the process owns CLIPBOARD and a clipboard manager runs, asks
  // it to keep a copy (SAVE_TARGETS) and serves it for a bounded time.
  void HandOverClipboard();

 private:
  struct Names {
    Atom clipboard, targets, timestamp, multiple, incr, utf8_string, text, text_plain_utf8,
        image_png, image_bmp, clipboard_manager, save_targets,
        transfer,  // the property on our window that what we read arrives in
        stamp;     // the property we touch to learn the server's time
  };
  // A payload in the bytes it is sent as.
  using Bytes = std::shared_ptr<const std::string>;
  struct Owned {
    std::shared_ptr<const SelectionOffer> offer;
    std::function<void()> lost;
    Time since = 0;  // the server time of our claim
    bool latin1_checked = false;
    std::optional<std::string> latin1;  // the text in Latin-1, when it has that form
    Bytes utf8, png, bmp;               // made on the first request that needs them
  };
  struct Outgoing {
    ::Window requestor;
    Atom property, type;
    Bytes data;
    std::size_t sent = 0;
    SelectionClock::time_point deadline;
  };
  struct Incoming {
    std::shared_ptr<SelectionRead> read;
    std::vector<Atom> targets;  // what to ask for, best first
    std::size_t next = 0;
    bool incremental = false;
    Atom type = 0;
    std::string bytes;
  };

  // x11_selections.cpp
  Atom AtomOf(Selection which) const;
  Owned* OwnedFor(Atom selection);
  Time ServerTime();
  void Lose(Atom selection);

  // x11_selection_serve.cpp
  std::vector<Atom> TargetsOf(Owned& owned) const;
  bool Convert(Owned& owned, Atom target, ::Window requestor, Atom property);
  bool ConvertMultiple(Owned& owned, ::Window requestor, Atom property);
  Bytes PayloadFor(Owned& owned, Atom target, Atom* type);

  // x11_selection_incr.cpp
  void Put(::Window requestor, Atom property, Atom type, Bytes data);
  bool ContinueOutgoing(const XPropertyEvent& change);
  void EndOutgoing(std::size_t index);

  // x11_selection_read.cpp
  void StartNextRead();
  void AskNextTarget();
  void FinishRead(bool got_bytes);
  bool ContinueIncoming(const XPropertyEvent& change);
  bool TakeProperty(Atom* type, std::string* bytes);

  Display* display_;
  ::Window window_ = 0;
  Names names_{};
  std::size_t piece_limit_;  // larger payloads go in pieces of this size
  std::map<Atom, Owned> owned_;
  std::vector<Outgoing> outgoing_;
  std::optional<Incoming> incoming_;
  std::deque<std::shared_ptr<SelectionRead>> waiting_reads_;

  std::mutex queue_mutex_;
  std::vector<std::function<void(X11Selections&)>> queue_;
};

}  // namespace platform::x11
