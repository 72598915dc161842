#include "floatwindow/float_window_messages.h"

#include "platform/api.h"

namespace vellumark {

void ShowError(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK); }

}  // namespace vellumark
