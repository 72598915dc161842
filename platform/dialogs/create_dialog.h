// The dialog manager's own entry to dialog creation, shared by the modeless and modal paths.
#pragma once

#include "platform/dialogs/dialogs.h"

namespace platform::dialogs {

enum class ShowWhen { AsTemplateSays, Later };

// CreateDialogIndirectParamA's work. With ShowWhen::Later the dialog stays hidden whatever the
// template says (the modal path shows it once the owner is disabled).
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc,
                        LPARAM init_param, ShowWhen show);

}  // namespace platform::dialogs
