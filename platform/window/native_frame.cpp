// ApplyNativeFrame (window_query.h): the desktop's real frame around a top-level window.
#include <mutex>

#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {

void ApplyNativeFrame(HWND top, RECT frame) {
  PostTask(top, [top, frame] {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(top);
    if (!w || w->parent) return;
    const RECT client = ClientOnScreen(*w);
    w->frame = frame;
    w->rect = {client.left - frame.left, client.top - frame.top, client.right + frame.right,
               client.bottom + frame.bottom};
  });
}

}  // namespace platform::window
