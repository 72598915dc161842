// The test-only face of the platform layer: a headless screen of a chosen size, mouse and
// keyboard input injected through the same entry a display backend uses, window pixels read back
// and saved as PNG, scripted answers for message boxes, and pumping messages until idle.
//
// Start reading at StartHeadless(); a typical test creates windows, injects input, pumps, then
// checks messages, state and pixels.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "platform/window/input.h"

namespace platform::testing {

// Installs a fresh headless backend with a `width` × `height` screen (replacing the backend in
// use; the one before stays alive for anyone still holding it).
void StartHeadless(int width = 1024, int height = 768);

// Mouse input at screen positions.
void MoveMouse(POINT screen);
void MouseDown(POINT screen, input::Button button = input::Button::Left);
void MouseUp(POINT screen, input::Button button = input::Button::Left);
// Press and release.
void Click(POINT screen, input::Button button = input::Button::Left);
// Two left clicks in quick succession at the same place.
void DoubleClick(POINT screen);
void Wheel(POINT screen, int delta);

// Keyboard input to the focus window.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void PressKey(UINT vk);  // down and up
// Keys held together as a person presses a shortcut: each goes down in order, then all come up
// in the reverse order. PressChord({VK_MENU, 'P'}) is Alt+P.
void PressChord(std::initializer_list<UINT> keys);
void TypeText(std::string_view utf8);

// Pixels of a window's client area as its top-level surface holds them: rows from the top, one
// 32-bit value a pixel, bytes blue, green, red, 0.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;

  std::uint32_t At(int x, int y) const { return bgrx[static_cast<std::size_t>(y) * width + x]; }
  // The pixel as a COLORREF (0x00BBGGRR).
  COLORREF ColorAt(int x, int y) const;
};
// The part of the client area inside the surface; empty for an unknown window.
Pixels ReadWindowPixels(HWND hwnd);
// Writes an 8-bit RGB PNG; false when the file cannot be written.
bool SavePng(const Pixels& pixels, const std::string& path);
bool SaveWindowPng(HWND hwnd, const std::string& path);

// Message boxes. Every box the layer shows is recorded; a box takes the oldest scripted answer,
// else the standing answer when one is set, else it runs for real.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  std::optional<int> answer;  // the scripted answer it took, if any
};
void ScriptMessageBoxAnswer(int answer);
void SetStandingMessageBoxAnswer(std::optional<int> answer);
std::vector<MessageBoxRecord> RecordedMessageBoxes();
void ClearMessageBoxes();
// Called by MessageBoxA: records the box and returns the answer to give without showing it,
// or nothing when the box must be shown.
std::optional<int> AnswerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Handles the calling thread's sent and posted messages, its window-system WM_PAINTs (each
// window at most once per call, since a window that never validates would otherwise keep the
// queue busy for ever) and due timers, until nothing more is waiting. Returns how many messages
// were dispatched. A WM_QUIT taken on the way is put back with PostQuitMessage.
int PumpMessages();
// Waits until another thread's queue is empty and that thread waits or sleeps.
bool WaitForThreadIdle(DWORD thread_id, DWORD timeout_ms = 5000);

}  // namespace platform::testing
