// Dialog templates written in code: the dialog's style, title and size, and its controls, each
// with its class, text, identifier, style and place. CreateDialogIndirectParamA and
// DialogBoxIndirectParamA build windows from them.
//
// A template reads like the dialog it makes:
//
//   DialogTemplate find{
//       .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
//       .title = "Find",
//       .place = {0, 0, 180, 60},  // dialog units (see `units`)
//       .items = {
//           {.class_name = "Static", .text = "Fi&nd what:", .id = -1, .style = SS_LEFT,
//            .place = {7, 9, 40, 8}},
//           {.class_name = "Edit", .id = 100, .style = WS_TABSTOP | WS_BORDER,
//            .place = {50, 7, 123, 12}},
//           {.class_name = "Button", .text = "OK", .id = IDOK,
//            .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .place = {70, 39, 50, 14}},
//       }};
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/messages.h"

// Dialog styles (the low bits of a dialog template's style).
constexpr DWORD DS_ABSALIGN = 0x0001;   // x and y are screen coordinates
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;    // a child dialog whose controls join its parent's tab order
constexpr DWORD DS_CENTER = 0x0800;     // centred on the owner, or on the screen without one
constexpr DWORD DS_NOFAILCREATE = 0x0010;

namespace platform::dialogs {

// How a template's numbers are meant. Dialog units follow the dialog's font: a horizontal unit
// is a quarter of its average character width, a vertical unit an eighth of its height. Pixels
// are 96-dpi pixels, scaled by the process's factor; screen pixels are taken as they are (a
// layout already made from scaled text and metrics).
enum class TemplateUnits { DialogUnits, Pixels, ScreenPixels };

// Position and size: x, y of the top-left corner, then width and height. (Every member has a
// default, so that designated initializers may leave any of them out.)
struct ItemPlace {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// One control of a dialog. WS_CHILD is added to `style`, and WS_VISIBLE unless `hidden`.
struct DialogItemTemplate {
  std::string class_name{};
  std::string text{};
  int id = 0;
  DWORD style = 0;
  ItemPlace place{};
  DWORD ex_style = 0;
  bool hidden = false;
};

// A whole dialog. `place` gives the client area's size; x and y are relative to the owner's
// client area (the parent's for a WS_CHILD dialog, the screen with DS_ABSALIGN or without an
// owner) and are ignored with DS_CENTER.
struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD ex_style = 0;
  std::string title{};
  ItemPlace place{};
  TemplateUnits units = TemplateUnits::DialogUnits;
  std::vector<DialogItemTemplate> items{};
};

}  // namespace platform::dialogs

using LPCDLGTEMPLATEA = const platform::dialogs::DialogTemplate*;
