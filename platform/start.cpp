#include "platform/start.h"

#include <cstdlib>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/text_warm_up.h"
#include "platform/window/window_class.h"

namespace platform {

void StartLayer() {
  static std::once_flag once;
  std::call_once(once, [] {
    window::AddClassRegistrar(&controls::RegisterControlClasses);
    window::AddClassRegistrar(&dialogs::RegisterDialogClasses);
    gdi::WarmUpTextLayout();
    // Exit handlers run in the reverse order of their setting up, and a thread's own objects
    // (its windows) are destroyed before any of them: this one runs after the ending thread's
    // windows are gone and before the warm-up's and the libraries' handlers, which were set up
    // earlier. Without it the display thread would go on creating and destroying X windows for
    // the windows destroyed at exit while the libraries under it are being freed.
    std::atexit(&StopLayer);
  });
}

void StopLayer() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The warm-up thread lays out text: it must be done before the text engine closes.
    gdi::WaitForTextWarmUp();
    Backend().Stop();
    gdi::CloseTextEngine();
  });
}

}  // namespace platform
