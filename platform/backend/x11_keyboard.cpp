// Keys and typed text: each key becomes the layer's key press or release with its virtual-key
// code, and the text it types (through the input method, so that composed and non-Latin
// characters arrive) becomes the layer's typed text (display thread only).
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/utf8_append.h"
#include "platform/backend/x11_display.h"
#include "platform/window/input.h"

namespace platform::x11 {
namespace {

// The text of a key without an input method: Latin-1 keysyms and Unicode keysyms.
std::string TextOfKeysym(KeySym keysym) {
  std::string text;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    AppendUtf8(text, static_cast<std::uint32_t>(keysym));
  } else if ((keysym & 0xFF000000) == 0x01000000) {
    AppendUtf8(text, static_cast<std::uint32_t>(keysym & 0x00FFFFFF));
  }
  return text;
}

}  // namespace

void X11Display::OnInputMethodGone(XIM, XPointer client_data, XPointer) {
  // The method's server went away and took its contexts along; keys fall back to plain
  // lookups.
  auto* self = reinterpret_cast<X11Display*>(client_data);
  self->im_ = nullptr;
  for (auto& [hwnd, w] : self->windows_) w->ic = nullptr;
}

void X11Display::OpenInputMethod() {
  // The input method works in the locale's character set: make it UTF-8, whatever the
  // environment says, since all text in the layer is UTF-8.
  const char* locale = std::setlocale(LC_CTYPE, "");
  if (!locale || !XSupportsLocale() || std::strstr(locale, "UTF-8") == nullptr) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
  }
  // XMODIFIERS may name an input method server (@im=ibus); without one, Xlib's built-in method
  // still composes with the compose key.
  XSetLocaleModifiers("");
  im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (!im_) {
    XSetLocaleModifiers("@im=none");
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  if (!im_) return;
  XIMCallback destroyed{reinterpret_cast<XPointer>(this), OnInputMethodGone};
  XSetIMValues(im_, XNDestroyCallback, &destroyed, nullptr);
}

void X11Display::CreateInputContext(NativeWindow& w) {
  if (!im_) return;
  w.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                   w.xid, XNFocusWindow, w.xid, nullptr);
  if (!w.ic) return;
  // The method may need events of its own on the window.
  unsigned long filter = 0;
  if (!XGetICValues(w.ic, XNFilterEvents, &filter, nullptr) && filter) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, w.xid, &attributes);
    XSelectInput(display_, w.xid, attributes.your_event_mask | static_cast<long>(filter));
  }
}

void X11Display::OnKeyPress(XEvent& event) { HandleKey(event.xkey, true); }
void X11Display::OnKeyRelease(XEvent& event) { HandleKey(event.xkey, false); }

void X11Display::HandleKey(XKeyEvent& key, bool down) {
  NativeWindow* w = FindX(key.window);
  if (!w) return;
  input::SetModifiers((key.state & ShiftMask) != 0, (key.state & ControlMask) != 0,
                      (key.state & Mod1Mask) != 0);
  // The key's code comes from its unshifted symbol, so that 'a' and 'A' are the same key.
  // Text an input method commits arrives as a press with keycode 0: text only.
  const unsigned vk = key.keycode ? KeysymToVirtualKey(XLookupKeysym(&key, 0)) : 0;
  if (!down) {
    if (vk) input::Key(vk, false);
    return;
  }
  std::string text;
  if (w->ic) {
    std::vector<char> buffer(64);
    KeySym keysym = NoSymbol;
    Status status = 0;
    int length = Xutf8LookupString(w->ic, &key, buffer.data(), static_cast<int>(buffer.size()),
                                   &keysym, &status);
    if (status == XBufferOverflow) {
      buffer.resize(static_cast<std::size_t>(length) + 1);
      length = Xutf8LookupString(w->ic, &key, buffer.data(), static_cast<int>(buffer.size()),
                                 &keysym, &status);
    }
    if ((status == XLookupChars || status == XLookupBoth) && length > 0) {
      text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
  } else {
    char buffer[32];
    KeySym keysym = NoSymbol;
    XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
    text = TextOfKeysym(keysym);
  }
  if (vk) input::Key(vk, true);
  // Control characters (Enter, Tab, Backspace, Ctrl+letter) come from the keys themselves in
  // the layer; the layer drops them from typed text.
  if (!text.empty()) input::Text(text);
}

}  // namespace platform::x11
