// A drag source of our own for tests: it drags data to windows of the test display with the
// XDND protocol's messages, over a connection of its own, as a file manager does. It owns
// XdndSelection and serves what it offers when the target asks, and reports the target's
// XdndStatus and XdndFinished answers. Xlib stays inside xdnd_source.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/platform_x11/x_probe.h"

namespace vellumark::x11test {

class XdndSource {
 public:
  // One data type offered ("text/uri-list", "text/plain", ...) and the bytes it gives.
  struct Offer {
    std::string type;
    std::string data;
  };
  // `offers` in the order the drag names them; more than three are named in XdndTypeList.
  explicit XdndSource(std::vector<Offer> offers);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  bool Ok() const { return display_ != nullptr; }

  // A target's answer to XdndPosition (XdndStatus) or XdndDrop (XdndFinished). `answered` is
  // false when none came within a few seconds; `action` is the atom's name, "" for None.
  struct Answer {
    bool answered = false;
    bool accepted = false;
    std::string action;
  };

  // The window at `screen` that says it takes drops (XdndAware), found as a drag source finds
  // it: down the window tree from the root, through any window manager frame; 0 for none.
  // `version` receives the version it announces.
  XWindowId AwareWindowAt(POINT screen, long* version = nullptr);
  // Moves the drag to `screen`: XdndLeave to the window it leaves, XdndEnter to the one it
  // enters, then XdndPosition; the XdndStatus that came back.
  Answer MoveTo(POINT screen);
  // XdndLeave: the drag is cancelled.
  void Leave();
  // XdndDrop where the drag is; the XdndFinished that came back.
  Answer Drop();
  // The types targets asked for (SelectionRequest), in order.
  const std::vector<std::string>& Requested() const { return requested_; }

 private:
  unsigned long Intern(const char* name);
  std::string NameOf(unsigned long atom);
  void Send(XWindowId to, const char* message, const long (&data)[5]);
  void ServeRequest(const void* request_event);
  // Handles events until a client message `message` from the current target comes; its data.
  bool WaitFor(const char* message, long (&data)[5]);

  ::_XDisplay* display_ = nullptr;
  XWindowId window_ = 0;  // the source window: owns the selection, receives the answers
  unsigned long time_ = 0;
  std::vector<Offer> offers_;
  XWindowId target_ = 0;
  std::vector<std::string> requested_;
};

}  // namespace vellumark::x11test
