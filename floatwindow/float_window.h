// The floating picture window: one top-level window of the class "FloatWindow32" that lives on
// a thread of its own and keeps repainting a stored picture, centred, with an optional line of
// text over it. Start with Run (the window's thread); the owner's thread hands it pictures with
// DrawBitmap, DrawPixels or RecordWindow and moves, clears and stops it. MyFloatWindow
// (my_float_window.h) is the usual way in.
//
// Two threads share the object. stop_requested, picture_pending, clear_requested, running and
// hwnd are atomic. picture, picture_rect, client_rect, placement, text, text_x and text_y are
// read and replaced only under `lock`; the lock is never held across a call that waits for the
// window's thread to handle a message, since that thread may be waiting for the lock in Paint.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/api.h"

namespace vellumark {

// A picture window driven by a polling loop on its own thread.
class FloatWindow {
 public:
  // With no title the window is titled "FloatWindow". Unless `keep_placement` is set, the
  // placement is the default one for the current screen (float_placement.h); with it set, the
  // caller fills `placement` before Run.
  explicit FloatWindow(const char* title = nullptr, bool keep_placement = false);
  ~FloatWindow();
  FloatWindow(const FloatWindow&) = delete;
  FloatWindow& operator=(const FloatWindow&) = delete;

  // On the window's thread: registers the class, creates and shows the window, then polls and
  // repaints until stopped or closed. False when the window could not be created. `hwnd` is set
  // only once the window is shown, its client area taken and `running` set.
  bool Run();
  // The loop ends at its next pass. Any thread.
  void Stop();
  // Stops a recorded timer and deletes the picture. The destroying thread.
  void Release();

  // Deletes the picture, fills the client area with the class colour, resets the text.
  int Clear();
  // Draws the picture centred and the text over it; 0 when there is no picture. The loop.
  int Paint();
  // Takes what the window shows now as the stored picture, text kept. The owner's thread.
  void RecordWindow();
  // A copy of `bitmap` fitted to the client area, mirrored top to bottom unless `upright`.
  int DrawBitmap(HBITMAP bitmap, BYTE upright);
  // A pixel buffer in one of the formats of pixel_sampling.h, fitted pixel by pixel.
  int DrawPixels(const BYTE* buffer, int width, int height, int format);
  // The text drawn at (x, y) over the picture from the next paint on; x = -1 hides it.
  void SetText(int x, int y, const char* text);
  // Moves and sizes the window (screen coordinates), dropping the picture and the text.
  int Move(int x, int y, int width, int height);

  // The guarded fields at one moment, taken under the lock (for callers and tests that watch
  // a running window).
  struct Snapshot {
    RECT client_rect;
    RECT picture_rect;
    bool has_picture;
    std::string text;
    LONG text_x;
    LONG text_y;
  };
  Snapshot Take() const;

  std::atomic<bool> stop_requested{false};
  std::atomic<bool> picture_pending{false};
  std::atomic<bool> clear_requested{false};
  std::atomic<bool> running{false};
  std::atomic<HWND> hwnd{nullptr};
  HWND owner_hwnd = nullptr;  // set before Run
  RECT client_rect{};
  RECT picture_rect{};
  HBITMAP picture = nullptr;
  char title[200];  // set before Run
  DWORD timer_active = 0;
  RECT placement{};
  char text[260];
  LONG text_x = -1;
  LONG text_y = -1;
  mutable std::mutex lock;

 private:
  // The parts of the operations that run with `lock` held.
  void DeletePictureLocked();
  void ResetTextLocked();
  void StorePicture(HBITMAP made, const RECT& fitted);
  RECT ClientRectNow() const;
  // The polling loop of Run.
  void PollUntilStopped();
};

// The window procedure of "FloatWindow32": closing posts WM_QUIT, painting is left to the loop.
LRESULT CALLBACK FloatWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Thread entry: runs the FloatWindow given as `window`; returns 0 whatever Run returned.
DWORD WINAPI FloatWindowThread(LPVOID window);

}  // namespace vellumark
