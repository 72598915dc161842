#include "platform/gdi/text_warm_up.h"

#include <hb.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text_shaper.h"

namespace platform::gdi {
namespace {

struct WarmUpThread {
  std::mutex mutex;
  std::thread thread;
};

WarmUpThread& TheWarmUp() {
  static auto* warm_up = new WarmUpThread;  // never destroyed: the exit handler still joins it
  return *warm_up;
}

void WarmUp() {
  // Both stock fonts, with the letters and digits of most names, so that their glyphs are
  // rendered too.
  constexpr char kSample[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789._-";
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  SIZE size{};
  GetTextExtentPoint32A(dc, kSample, sizeof kSample - 1, &size);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32A(dc, kSample, sizeof kSample - 1, &size);
  DeleteDC(dc);
}

}  // namespace

void WarmUpTextLayout() {
  static std::once_flag once;
  std::call_once(once, [] {
    // HarfBuzz frees its list of languages when the program ends, in an exit handler set up by
    // the first language it makes; fontconfig and FreeType free theirs in handlers set up when
    // they were loaded. Exit handlers run in the reverse order of their setting up, so with the
    // first language made here, ours runs before all of theirs: a program that ends while the
    // warm-up still runs waits for it rather than freeing what it is reading.
    hb_language_from_string("en", -1);
    std::atexit(&WaitForTextWarmUp);
    std::lock_guard lock(TheWarmUp().mutex);
    TheWarmUp().thread = std::thread(&WarmUp);
  });
}

void CloseTextEngine() {
  // Every call into the text engine holds this lock; it is never let go, and the process ends.
  PangoMutex().lock();
}

void WaitForTextWarmUp() {
  WarmUpThread& warm_up = TheWarmUp();
  std::lock_guard lock(warm_up.mutex);
  if (warm_up.thread.joinable() && warm_up.thread.get_id() != std::this_thread::get_id()) {
    warm_up.thread.join();
  }
}

}  // namespace platform::gdi
