// The layer's start: the parts above the window core (controls, dialogs and the file view) hand
// the core the registrars of their window classes. The core itself stands on none of them.
#pragma once

namespace platform {

// Runs once per process, the first time a display backend is installed (the headless default
// or one set with SetBackend); later calls return at once.
void StartLayer();

}  // namespace platform
