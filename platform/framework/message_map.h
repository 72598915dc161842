// Message maps: each window class lists the messages it handles in a table that names the
// message and the handler, and chains to its base class's table. A message nobody lists goes to
// the window's default procedure.
//
//   // In the class body:
//   DECLARE_MESSAGE_MAP()
//
//   // In the source file:
//   BEGIN_MESSAGE_MAP(CMainWindow, CFrameWnd)
//     ON_WM_CREATE()            // int OnCreate(LPCREATESTRUCTA)
//     ON_WM_LBUTTONDOWN()       // void OnLButtonDown(UINT flags, CPoint point)
//     ON_WM_RBUTTONDOWN()       // void OnRButtonDown(UINT flags, CPoint point)
//     ON_WM_PAINT()             // void OnPaint()
//     ON_MESSAGE(WM_USER + 1, OnDeferredInit)   // LRESULT OnDeferredInit(WPARAM, LPARAM)
//     ON_COMMAND(IDOK, OnOK)    // void OnOK()
//   END_MESSAGE_MAP()
//
// Each entry is a small function that unpacks the message's parameters and calls the handler on
// the class being mapped, so a handler may be protected, and a derived class's handler of the
// same name is the one called.
#pragma once

#include "platform/framework/geometry.h"
#include "platform/types.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

class CWnd;

namespace platform::framework {

// Unpacks a message for one handler and returns the message's result.
using MessageHandler = LRESULT (*)(CWnd& target, WPARAM wparam, LPARAM lparam);

// One row of a message map. For WM_COMMAND and WM_NOTIFY `code` is the notification code and
// `first_id`..`last_id` the control or command identifiers; other messages match on `message`.
struct MessageMapEntry {
  UINT message;  // 0 ends the table
  UINT code;
  UINT first_id;
  UINT last_id;
  MessageHandler handler;
};

struct MessageMap {
  const MessageMap* (*base)();  // nullptr for the root
  const MessageMapEntry* entries;
};

// The first entry for this message in `map` or its bases; nullptr when nobody handles it.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id);

}  // namespace platform::framework

// In the class body. Leaves the class in protected access.
#define DECLARE_MESSAGE_MAP()                                          \
 protected:                                                            \
  static const ::platform::framework::MessageMap* GetThisMessageMap(); \
  const ::platform::framework::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(the_class, base_class)                                      \
  const ::platform::framework::MessageMap* the_class::GetMessageMap() const {         \
    return GetThisMessageMap();                                                       \
  }                                                                                   \
  const ::platform::framework::MessageMap* the_class::GetThisMessageMap() {           \
    using ThisClass [[maybe_unused]] = the_class;                                     \
    using TheBaseClass = base_class;                                                  \
    static const ::platform::framework::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, nullptr}};                                                             \
  static const ::platform::framework::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                        \
  }

// Window messages.
#define ON_WM_CREATE()                                                                \
  {WM_CREATE, 0, 0, 0, [](CWnd& w, WPARAM, LPARAM l) -> LRESULT {                     \
     return static_cast<ThisClass&>(w).OnCreate(reinterpret_cast<LPCREATESTRUCTA>(l)); \
   }},
#define ON_WM_DESTROY()                                                               \
  {WM_DESTROY, 0, 0, 0, [](CWnd& w, WPARAM, LPARAM) -> LRESULT {                      \
     static_cast<ThisClass&>(w).OnDestroy();                                          \
     return 0;                                                                        \
   }},
#define ON_WM_CLOSE()                                                                 \
  {WM_CLOSE, 0, 0, 0, [](CWnd& w, WPARAM, LPARAM) -> LRESULT {                        \
     static_cast<ThisClass&>(w).OnClose();                                            \
     return 0;                                                                        \
   }},
#define ON_WM_PAINT()                                                                 \
  {WM_PAINT, 0, 0, 0, [](CWnd& w, WPARAM, LPARAM) -> LRESULT {                        \
     static_cast<ThisClass&>(w).OnPaint();                                            \
     return 0;                                                                        \
   }},
#define VELLUMARK_ON_MOUSE(message, handler)                                          \
  {message, 0, 0, 0, [](CWnd& w, WPARAM wp, LPARAM l) -> LRESULT {                    \
     static_cast<ThisClass&>(w).handler(static_cast<UINT>(wp), CPoint(l));            \
     return 0;                                                                        \
   }},
#define ON_WM_LBUTTONDOWN() VELLUMARK_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_RBUTTONDOWN() VELLUMARK_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)

// Any message, handled as LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, handler)                                                  \
  {message, 0, 0, 0, [](CWnd& w, WPARAM wp, LPARAM l) -> LRESULT {                    \
     return static_cast<ThisClass&>(w).handler(wp, l);                                \
   }},

// WM_COMMAND from a control (notification `code`) or a menu, toolbar or accelerator (code 0),
// handled as void handler().
#define ON_CONTROL(code, id, handler)                                                 \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   [](CWnd& w, WPARAM, LPARAM) -> LRESULT {                                           \
     static_cast<ThisClass&>(w).handler();                                            \
     return 0;                                                                        \
   }},
#define ON_COMMAND(id, handler) ON_CONTROL(0, id, handler)
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)

// WM_NOTIFY from control `id` with notification `code`, handled as
// void handler(NMHDR*, LRESULT* result).
#define ON_NOTIFY(code, id, handler)                                                  \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   [](CWnd& w, WPARAM, LPARAM l) -> LRESULT {                                         \
     LRESULT result = 0;                                                              \
     static_cast<ThisClass&>(w).handler(reinterpret_cast<NMHDR*>(l), &result);        \
     return result;                                                                   \
   }},
