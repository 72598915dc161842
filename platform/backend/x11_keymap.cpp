// X keysyms to the platform's virtual-key codes.
#include "platform/backend/x11_display.h"
#include "platform/window/messages.h"

#include <X11/keysym.h>

namespace platform::x11 {

// Ranges are tried first because their codes follow by arithmetic, then the switch takes single
// symbols. HandleKey passes the key's unshifted symbol, so the table lists semicolon but not
// colon. XK_c, for example, becomes 'C', the same code XK_C gives.
unsigned KeysymToVirtualKey(KeySym keysym) {
  // Letters and digits are their capital ASCII codes.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<unsigned>(keysym - XK_a + 'A');
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<unsigned>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<unsigned>(keysym);
  // Function keysyms are consecutive, so XK_F5 lies 4 above XK_F1 and gives VK_F1 + 4. Keys beyond
  // F12 fall through to the switch and end as 0.
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<unsigned>(VK_F1 + (keysym - XK_F1));
  // Keypad digits keep codes of their own: XK_KP_7 gives VK_NUMPAD0 + 7, while XK_7 gives plain
  // '7'.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    return static_cast<unsigned>(VK_NUMPAD0 + (keysym - XK_KP_0));
  }
  switch (keysym) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;  // Shift+Tab
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space:
    case XK_KP_Space: return VK_SPACE;
    // Keypad navigation symbols share the code of the dedicated keys, so the layer cannot tell the
    // two apart.
    case XK_Delete:
    case XK_KP_Delete: return VK_DELETE;
    case XK_Insert:
    case XK_KP_Insert: return VK_INSERT;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Page_Up:
    case XK_KP_Page_Up: return VK_PRIOR;
    case XK_Page_Down:
    case XK_KP_Page_Down: return VK_NEXT;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    // Left and right Shift, Control and Alt fold into one code each; only the Super keys below
    // keep their side.
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return VK_MENU;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Pause: return VK_PAUSE;
    case XK_Print: return VK_SNAPSHOT;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    // Punctuation keys of a US keyboard, by the codes the platform gives them.
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    // 0 means no virtual key: HandleKey then sends no key event, but still delivers any text the
    // press typed.
    default: return 0;
  }
}

}  // namespace platform::x11
