// The dialog manager's own entry to dialog creation, shared by the modeless and modal paths.
#pragma once

#include <functional>

#include "platform/dialogs/dialogs.h"

namespace platform::dialogs {

enum class ShowWhen { AsTemplateSays, Later };

// CreateDialogIndirectParamA's work. With ShowWhen::Later the dialog stays hidden whatever the
// template says (the modal path shows it once the owner is disabled).
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc,
                        LPARAM init_param, ShowWhen show);

// Sees each message of a modal loop first; true when it handled the message itself.
using PreTranslate = std::function<bool(MSG& msg)>;

// Runs a dialog made with ShowWhen::Later modally: disables `owner` (a top-level window or
// nullptr), shows the dialog, hands messages to `pre_translate` (when given) and then to
// IsDialogMessageA until EndDialog, and destroys the dialog. Returns what EndDialog was given.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const PreTranslate& pre_translate);

}  // namespace platform::dialogs
