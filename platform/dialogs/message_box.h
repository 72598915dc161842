// Message boxes: a modal window with a caption, wrapped text and the buttons asked for.
#pragma once

#include "platform/types.h"

// Shows a modal message box owned by `owner` (may be nullptr) on the calling thread, which may be
// any thread; returns the identifier of the button pressed (IDOK, IDCANCEL, ...), 0 on failure.
// The testing API can answer boxes without showing them (platform/testing/testing.h).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
