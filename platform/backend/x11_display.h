// The x11 backend's display thread and everything it knows (private: includes Xlib; only the
// backend's x11_*.cpp files include it).
//
// One thread owns the X connection: only it calls Xlib. Other threads hand it work through a
// queue and wake it through an eventfd that it polls together with the connection. Start
// reading at X11Display::Loop() in x11_display.cpp; the work is split by topic:
//   x11_windows.cpp        making, showing, moving, titling and destroying X windows
//   x11_events.cpp         the table of X event handlers, pointer input, exposure, geometry,
//                          closing
//   x11_keyboard.cpp       the input method and keys (x11_keymap.cpp maps keysyms)
//   x11_focus.cpp          the keyboard focus between the desktop and the layer
//   x11_present.cpp        pushing dirty surface pixels to the server, at most ~60 a second
//   x11_frame_extents.cpp  finding the window manager and the frames it draws
//   x11_dnd.cpp            files dropped from other programs (XDND version 5)
//   x11_selections.h       CLIPBOARD and PRIMARY (owning, serving, reading, INCR)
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
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"
#include "platform/backend/x11_image.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform::x11 {

class X11Selections;

using Clock = std::chrono::steady_clock;

// Presents of one window are at least this far apart (about 60 a second).
constexpr std::chrono::microseconds kPresentInterval{16667};
// A shown window whose thread has not painted it by then is mapped all the same.
constexpr std::chrono::milliseconds kFirstShowWait{500};

struct Atoms {
  Atom wm_protocols, wm_delete_window, wm_state, utf8_string, net_wm_name, net_wm_pid,
      net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog,
      net_frame_extents, net_request_frame_extents, net_supporting_wm_check;
};

// How the window manager frames a window: not at all (override-redirect pop-ups), or with a
// caption and a border that can or cannot be dragged to resize.
enum class Decor { Unmanaged, Sizable, Fixed };
Decor DecorOf(DWORD style);

// One top-level window of the layer as the display thread knows it.
struct NativeWindow {
  HWND hwnd = nullptr;
  ::Window xid = 0;
  XIC ic = nullptr;
  std::shared_ptr<Surface> surface;
  Decor decor = Decor::Sizable;
  bool mapped = false;  // between MapNotify and UnmapNotify
  // A window is first mapped when its thread first paints it, so that the desktop first sees
  // it at its final place and size; `show_waiting` until then, or until `show_deadline`.
  bool painted = false;
  bool show_waiting = false;
  Clock::time_point show_deadline{};
  ::Window parent = 0;  // the root, or the window manager's frame
  RECT client{};        // the client area on the screen, as the layer has it
  // Geometry reports made before the server saw our last move are stale.
  unsigned long configure_serial = 0;
  RECT exposed{};              // Expose rectangles gathered until their count reaches 0
  Image image;
  Clock::time_point last_present{};
  bool present_wanted = false;
};

// The display thread, its X connection and its windows.
class X11Display {
 public:
  // Opens the display and starts the thread. On failure returns nullptr and says why.
  static std::unique_ptr<X11Display> Open(std::string* display_name, std::string* error);
  ~X11Display();

  // Any thread.
  void Post(std::function<void()> task);
  void NoteSurfaceChanged(HWND top);
  SIZE ScreenSize() const { return {screen_width_.load(), screen_height_.load()}; }
  // Xft.dpi as the resource database held it when the display was opened.
  std::optional<double> ResourceDpi() const { return resource_dpi_; }
  RECT FrameExtents(DWORD style);
  std::uint64_t PresentCount() const { return presents_.load(); }
  // Ends the thread and closes the connection; later work is dropped.
  void Stop();
  bool OnDisplayThread() const { return std::this_thread::get_id() == thread_id_.load(); }

  // The desktop's selections (x11_selections.h): display thread only, but for its Queue().
  X11Selections& Selections() { return *selections_; }

  // Display thread: what the layer's calls turn into (x11_windows.cpp).
  void CreateNative(HWND top);
  void DestroyNative(HWND top);
  void ShowNative(HWND top, bool visible);
  void MoveNative(HWND top, const RECT& client);
  void RetitleNative(HWND top, const std::string& utf8_title);
  void PaintingNative(HWND top);

 private:
  X11Display(Display* display, int wake_fd);
  bool CheckVisual(std::string* error);

  void Loop();
  bool RunQueuedWork();  // false once stopping
  NativeWindow* Find(HWND top);
  NativeWindow* FindX(::Window xid);

  // x11_windows.cpp
  void SetTitle(::Window xid, const std::string& utf8_title);
  void SetSizeHints(const NativeWindow& w);
  void RequestGeometry(NativeWindow& w, const RECT& client);
  void MapNow(NativeWindow& w);
  void MapOverdueWindows(Clock::time_point now);
  int MillisecondsToShowDeadline(Clock::time_point now) const;

  // x11_events.cpp
  void Dispatch(XEvent& event);
  void OnButtonPress(XEvent& event);
  void OnButtonRelease(XEvent& event);
  void OnMotion(XEvent& event);
  void OnExpose(XEvent& event);
  void OnConfigure(XEvent& event);
  void OnMap(XEvent& event);
  void OnUnmap(XEvent& event);
  void OnReparent(XEvent& event);
  void OnProperty(XEvent& event);
  void OnClientMessage(XEvent& event);
  void OnFocusIn(XEvent& event);
  void OnFocusOut(XEvent& event);
  void OnKeyPress(XEvent& event);
  void OnKeyRelease(XEvent& event);
  void OnMapping(XEvent& event);
  void OnDestroy(XEvent& event);
  void OnSelection(XEvent& event);  // x11_selections.cpp
  RECT ClientOnRoot(NativeWindow& w, const XConfigureEvent& event);
  void KeepKeyboard(NativeWindow* shown);

  // x11_keyboard.cpp
  void OpenInputMethod();
  void CreateInputContext(NativeWindow& w);
  void HandleKey(XKeyEvent& event, bool down);
  static void OnInputMethodGone(XIM im, XPointer client_data, XPointer call_data);

  // x11_present.cpp
  void PresentDue(Clock::time_point now);
  void Present(NativeWindow& w, Clock::time_point now);
  void OnShmCompletion(XEvent& event);
  int MillisecondsToNextPresent(Clock::time_point now) const;

  // x11_dnd.cpp: files dragged in from other programs (XDND)
  void SetUpDnd();
  void AnnounceDnd(::Window xid);
  bool OnDndMessage(const XClientMessageEvent& event);  // false for other client messages

  // x11_frame_extents.cpp
  struct Probe {
    Decor decor;
    ::Window xid;
    Clock::time_point deadline;
    Clock::time_point resend;
  };
  void DetectWindowManager();
  void StartProbe(Decor decor);
  void SendProbeRequest(Probe& probe, Clock::time_point now);
  void FinishProbe(std::size_t index, RECT extents, bool cache);
  void ExpireProbes(Clock::time_point now);
  bool ReadFrameExtents(::Window xid, RECT* extents);
  void NoteFrameExtents(NativeWindow& w);
  int MillisecondsToProbeDeadline(Clock::time_point now) const;

  Display* display_;
  int wake_fd_;
  int screen_;
  ::Window root_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  Atoms atoms_{};
  bool use_shm_ = false;
  int shm_completion_ = -1;  // event type of MIT-SHM completions, -1 without MIT-SHM
  XIM im_ = nullptr;
  std::thread thread_;
  // The same thread's id, for other threads to compare with while Stop() may be joining it.
  std::atomic<std::thread::id> thread_id_{};

  // Shared with other threads, under mutex_.
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::unordered_set<HWND> changed_surfaces_;
  bool stopping_ = false;
  bool stopped_ = false;
  bool wm_present_ = false;
  std::map<Decor, RECT> frame_cache_;
  std::map<Decor, std::vector<std::promise<RECT>>> frame_waiters_;
  std::atomic<int> screen_width_{0};
  std::atomic<int> screen_height_{0};
  std::optional<double> resource_dpi_;
  std::atomic<std::uint64_t> presents_{0};

  // Display thread only.
  std::unordered_map<HWND, std::unique_ptr<NativeWindow>> windows_;
  std::unordered_map<::Window, NativeWindow*> by_xid_;
  std::vector<Probe> probes_;
  ::Window wm_check_window_ = 0;
  std::shared_ptr<struct DndState> dnd_;
  std::unique_ptr<X11Selections> selections_;

  // The layer window that holds the X focus as of the last focus event read (nullptr when
  // none does). Written by the display thread, read by activation tasks on window threads,
  // which may run after the display has gone, hence shared.
  std::shared_ptr<std::atomic<HWND>> x_focus_ = std::make_shared<std::atomic<HWND>>(nullptr);
};

// Platform virtual-key code of an X keysym; 0 for keys the layer has no code for.
unsigned KeysymToVirtualKey(KeySym keysym);

}  // namespace platform::x11
