// Answering other programs' requests for a selection we own: the list of targets, the time of
// our claim, the text in the encodings asked for, the picture as PNG or BMP, and several at
// once (MULTIPLE). A request we cannot answer is refused with property None, as the ICCCM asks.

#include <algorithm>

#include "platform/backend/selection_picture.h"
#include "platform/backend/selection_text.h"
#include "platform/backend/x11_errors.h"
#include "platform/backend/x11_selections.h"

#include <X11/Xatom.h>

namespace platform::x11 {
namespace {

std::shared_ptr<const std::string> Share(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

void X11Selections::OnRequest(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.property = None;
  reply.time = request.time;
  // The requestor may vanish at any moment; what fails then is no matter of ours.
  ErrorTrap trap(display_);
  Owned* owned = OwnedFor(request.selection);
  // A request timed before our claim asks the owner of that time, which was not us.
  if (owned && request.owner == window_ &&
      (request.time == CurrentTime || request.time >= owned->since)) {
    // Obsolete requestors name no property: the target's name then serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    const bool done = request.target == names_.multiple
                          ? request.property != None &&
                                ConvertMultiple(*owned, request.requestor, request.property)
                          : Convert(*owned, request.target, request.requestor, property);
    if (done) reply.property = property;
  }
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

std::vector<Atom> X11Selections::TargetsOf(Owned& owned) const {
  std::vector<Atom> targets = {names_.targets, names_.timestamp, names_.multiple};
  if (owned.offer->text) {
    targets.insert(targets.end(), {names_.utf8_string, names_.text_plain_utf8, names_.text});
    if (!owned.latin1_checked) {
      owned.latin1 = Utf8ToLatin1(*owned.offer->text);
      owned.latin1_checked = true;
    }
    if (owned.latin1) targets.push_back(XA_STRING);
  }
  if (!owned.offer->dib.empty())
    targets.insert(targets.end(), {names_.image_png, names_.image_bmp});
  return targets;
}

bool X11Selections::Convert(Owned& owned, Atom target, ::Window requestor, Atom property) {
  if (target == names_.targets) {
    const std::vector<Atom> atoms = TargetsOf(owned);
    // Format 32 data goes to Xlib as longs, whatever their size.
    const std::vector<long> values(atoms.begin(), atoms.end());
    XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    return true;
  }
  if (target == names_.timestamp) {
    const long since = static_cast<long>(owned.since);
    XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&since), 1);
    return true;
  }
  const std::vector<Atom> offered = TargetsOf(owned);
  if (std::find(offered.begin(), offered.end(), target) == offered.end()) return false;
  Atom type = target;
  Bytes payload = PayloadFor(owned, target, &type);
  if (!payload) return false;
  Put(requestor, property, type, std::move(payload));
  return true;
}

X11Selections::Bytes X11Selections::PayloadFor(Owned& owned, Atom target, Atom* type) {
  const SelectionOffer& offer = *owned.offer;
  if (target == names_.utf8_string || target == names_.text_plain_utf8 ||
      (target == names_.text && !owned.latin1)) {
    if (!owned.utf8) owned.utf8 = Share(*offer.text);
    *type = target == names_.text_plain_utf8 ? target : names_.utf8_string;
    return owned.utf8;
  }
  if (target == XA_STRING || target == names_.text) {
    // TEXT lets the owner choose the encoding: Latin-1 reaches the oldest programs.
    *type = XA_STRING;
    return Share(*owned.latin1);
  }
  if (target == names_.image_png) {
    if (!owned.png) {
      std::optional<std::string> png = DibToPng(offer.dib);
      if (!png) return nullptr;
      owned.png = Share(std::move(*png));
    }
    return owned.png;
  }
  if (target == names_.image_bmp) {
    if (!owned.bmp) {
      std::optional<std::string> bmp = DibToBmpFile(offer.dib);
      if (!bmp) return nullptr;
      owned.bmp = Share(std::move(*bmp));
    }
    return owned.bmp;
  }
  return nullptr;
}

bool X11Selections::ConvertMultiple(Owned& owned, ::Window requestor, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, requestor, property, 0, 0x1FFFFFFF, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success) {
    return false;
  }
  if (format != 32 || count % 2 != 0) {
    if (data) XFree(data);
    return false;
  }
  // Pairs of target and property; each pair we cannot answer gets property None.
  std::vector<long> pairs(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  XFree(data);
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    const Atom target = static_cast<Atom>(pairs[i]);
    const Atom pair_property = static_cast<Atom>(pairs[i + 1]);
    if (target == names_.multiple || pair_property == None ||
        !Convert(owned, target, requestor, pair_property)) {
      pairs[i + 1] = None;
    }
  }
  XChangeProperty(display_, requestor, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pairs.data()),
                  static_cast<int>(pairs.size()));
  return true;
}

}  // namespace platform::x11
