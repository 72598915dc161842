// System-wide answers: metrics, cursors and icons, and the application's instance handle.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/backend/display_backend.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace {

// The headless frame and these metrics agree: a 4-pixel frame and a 22-pixel caption.
constexpr int kCaption = 22;
constexpr int kFrame = 4;

// The metrics at 96 dpi, and the screen's own size.
int UnscaledMetric(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CXVIRTUALSCREEN:
      return platform::Backend().ScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
    case SM_CYVIRTUALSCREEN:
      return platform::Backend().ScreenSize().cy;
    case SM_CYFULLSCREEN:
      return platform::Backend().ScreenSize().cy - kCaption;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kFrame;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kCaption - 4;
    case SM_CXMIN:
      return 112;
    case SM_CYMIN:
      return kCaption + 2 * kFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
      return 1;
    default:
      return 0;
  }
}

bool IsScreenSize(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CXVIRTUALSCREEN:
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
    case SM_CYVIRTUALSCREEN:
      return true;
    default:
      return false;
  }
}

bool IsCount(int index) {
  return index == SM_SWAPBUTTON || index == SM_CMOUSEBUTTONS || index == SM_MOUSEWHEELPRESENT ||
         index == SM_CMONITORS;
}

}  // namespace

int GetSystemMetrics(int index) {
  if (IsScreenSize(index) || IsCount(index)) return UnscaledMetric(index);
  if (index == SM_CYFULLSCREEN) return platform::Backend().ScreenSize().cy - platform::Scaled(kCaption);
  // The 3D edge is two lines, each as thick as a scaled line, whatever the rounding: at 1.25 it
  // is 2, not the 3 that 2 × 1.25 rounds to.
  if (index == SM_CXEDGE || index == SM_CYEDGE) return 2 * platform::Scaled(1);
  return platform::Scaled(UnscaledMetric(index));
}

UINT GetDpiForSystem() { return static_cast<UINT>(platform::ScaleDpi()); }

UINT GetDpiForWindow(HWND window) { return IsWindow(window) ? GetDpiForSystem() : 0; }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = std::llabs(product);
  const std::int64_t divisor = std::llabs(static_cast<std::int64_t>(denominator));
  std::int64_t result = (magnitude + divisor / 2) / divisor;
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // The standard cursors are their identifiers; the backend maps them to its own shapes.
  if (instance || !IS_INTRESOURCE(name) || !name) return nullptr;
  return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name) || !name) return nullptr;
  return reinterpret_cast<HICON>(const_cast<char*>(name));
}

namespace {
std::atomic<HCURSOR> current_cursor{nullptr};
}

HCURSOR SetCursor(HCURSOR cursor) { return current_cursor.exchange(cursor); }

HMODULE GetModuleHandleA(LPCSTR module_name) {
  // One module: the application. Its handle is a fixed, recognisable value.
  if (module_name) return nullptr;
  return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x00400000));
}

UINT GetDoubleClickTime() { return 500; }
