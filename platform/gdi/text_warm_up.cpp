#include "platform/gdi/text_warm_up.h"

#include <mutex>
#include <thread>

#include "platform/gdi/gdi.h"

namespace platform::gdi {

void WarmUpTextLayout() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::thread([] {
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
    }).detach();
  });
}

}  // namespace platform::gdi
