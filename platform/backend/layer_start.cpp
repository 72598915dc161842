#include "platform/backend/layer_start.h"

#include <mutex>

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
  });
}

}  // namespace platform
