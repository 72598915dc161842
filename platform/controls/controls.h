// The standard controls of the platform layer: their class names, styles, messages and
// notifications with the platform's documented values, the toolbar's button record and the
// image-list functions.
//
// Every control notifies its parent with WM_COMMAND: the control identifier in the low word of
// wParam, the notification code in the high word, the control's handle in lParam. A toolbar
// button sends WM_COMMAND with the button's command in the low word (code 0) to the toolbar's
// parent. Text is UTF-8; text positions (EM_GETSEL, EM_SETSEL) count bytes.
//
// The classes are registered with the window core when the layer starts; see
// RegisterControlClasses() at the end.
#pragma once

#include "platform/types.h"

// Class names.
inline constexpr const char* WC_BUTTONA = "Button";
inline constexpr const char* WC_STATICA = "Static";
inline constexpr const char* WC_EDITA = "Edit";
inline constexpr const char* WC_LISTBOXA = "ListBox";
inline constexpr const char* WC_COMBOBOXA = "ComboBox";
inline constexpr const char* WC_COMBOLBOXA = "ComboLBox";
inline constexpr const char* TOOLBARCLASSNAMEA = "ToolbarWindow32";

// Buttons: styles, messages, check states and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;

// Statics.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_SIMPLE = 0x000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;

// Edits (single line).
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_PASSWORD = 0x0020;  // the text is shown as bullets and never copied out
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // always in effect: wide text scrolls
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// List boxes.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_STANDARD = 0x00A00003;  // LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes (the drop-down list kind).
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// Image lists: a row of equally sized pictures that a toolbar draws its buttons from.
struct ImageListHandle__;
using HIMAGELIST = ImageListHandle__*;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
// Number of pictures in the list; 0 for an unknown handle.
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Draws picture `index` with its top-left corner at (x, y); its transparent pixels are left.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// Toolbars: styles, button states and styles, the button record and messages.
constexpr DWORD CCS_NORESIZE = 0x0004;  // always in effect: toolbars keep their size
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;

// One toolbar button. `iBitmap` is the picture's index in the toolbar's image list (for a
// separator, its width; 0 gives the default). `iString` is not drawn: buttons show pictures.
struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  LONG_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;
static_assert(sizeof(void*) != 8 || sizeof(TBBUTTON) == 32);

// Pictures for TB_ADDBITMAP: with HINST_COMMCTRL, `nID` names one of the toolbar's standard
// strips (IDB_...); with any other instance it is a bitmap of the application's resource table
// (platform/controls/resources.h).
struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};
using LPTBADDBITMAP = TBADDBITMAP*;
inline const HINSTANCE HINST_COMMCTRL = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(-1));
constexpr UINT_PTR IDB_STD_SMALL_COLOR = 0;
constexpr UINT_PTR IDB_VIEW_SMALL_COLOR = 4;
constexpr UINT_PTR IDB_HIST_SMALL_COLOR = 8;
// Pictures of IDB_STD_SMALL_COLOR.
constexpr int STD_CUT = 0;
constexpr int STD_COPY = 1;
constexpr int STD_PASTE = 2;
constexpr int STD_UNDO = 3;
constexpr int STD_REDOW = 4;
constexpr int STD_DELETE = 5;
constexpr int STD_FILENEW = 6;
constexpr int STD_FILEOPEN = 7;
constexpr int STD_FILESAVE = 8;
constexpr int STD_PRINTPRE = 9;
constexpr int STD_PROPERTIES = 10;
constexpr int STD_HELP = 11;
constexpr int STD_FIND = 12;
constexpr int STD_REPLACE = 13;
constexpr int STD_PRINT = 14;
// Pictures of IDB_VIEW_SMALL_COLOR.
constexpr int VIEW_LARGEICONS = 0;
constexpr int VIEW_SMALLICONS = 1;
constexpr int VIEW_LIST = 2;
constexpr int VIEW_DETAILS = 3;
constexpr int VIEW_SORTNAME = 4;
constexpr int VIEW_SORTSIZE = 5;
constexpr int VIEW_SORTDATE = 6;
constexpr int VIEW_SORTTYPE = 7;
constexpr int VIEW_PARENTFOLDER = 8;
constexpr int VIEW_NETCONNECT = 9;
constexpr int VIEW_NETDISCONNECT = 10;
constexpr int VIEW_NEWFOLDER = 11;
// Pictures of IDB_HIST_SMALL_COLOR.
constexpr int HIST_BACK = 0;
constexpr int HIST_FORWARD = 1;
constexpr int HIST_FAVORITES = 2;
constexpr int HIST_ADDTOFAVORITES = 3;
constexpr int HIST_VIEWTREE = 4;

constexpr UINT TB_ENABLEBUTTON = 0x0400 + 1;
constexpr UINT TB_CHECKBUTTON = 0x0400 + 2;
constexpr UINT TB_ISBUTTONENABLED = 0x0400 + 9;
constexpr UINT TB_ISBUTTONCHECKED = 0x0400 + 10;
constexpr UINT TB_SETSTATE = 0x0400 + 17;
constexpr UINT TB_GETSTATE = 0x0400 + 18;
constexpr UINT TB_ADDBITMAP = 0x0400 + 19;
constexpr UINT TB_ADDBUTTONSA = 0x0400 + 20;
constexpr UINT TB_INSERTBUTTONA = 0x0400 + 21;
constexpr UINT TB_DELETEBUTTON = 0x0400 + 22;
constexpr UINT TB_GETBUTTON = 0x0400 + 23;
constexpr UINT TB_BUTTONCOUNT = 0x0400 + 24;
constexpr UINT TB_COMMANDTOINDEX = 0x0400 + 25;
constexpr UINT TB_GETITEMRECT = 0x0400 + 29;
constexpr UINT TB_BUTTONSTRUCTSIZE = 0x0400 + 30;
constexpr UINT TB_SETBUTTONSIZE = 0x0400 + 31;
constexpr UINT TB_SETBITMAPSIZE = 0x0400 + 32;
constexpr UINT TB_GETIMAGELIST = 0x0400 + 49;
constexpr UINT TB_GETRECT = 0x0400 + 51;
constexpr UINT TB_GETBUTTONSIZE = 0x0400 + 58;

namespace platform::controls {

// Registers the classes above once per process (later calls return at once). The layer's start
// hands it to the window core, which runs it before its first class lookup, so CreateWindowExA
// knows "Button" and the others without any set-up by the caller.
void RegisterControlClasses();

}  // namespace platform::controls
