// The layer's start and stop: where its pieces are put together, and taken apart at the end.
//
// The window core stands on none of the parts above it. It starts the layer the first time
// anything asks for the display backend, and the start hands it those parts: the registrars of
// the controls' and dialogs' window classes. The start also begins warming up the text engine
// off the user-interface thread, and arranges for the stop at the end of the process.
#pragma once

namespace platform {

// Runs once per process; later calls return at once.
void StartLayer();

// Stops the display backend's thread (its connection closed, no window-system call after it;
// window changes still made by other threads are dropped), waits for the text warm-up, and
// closes the text engine: text that other threads lay out from then on waits for the end.
// Runs by itself when the process ends (from exit() or the end of main), after the ending
// thread's windows are destroyed and before the libraries' own exit cleanup; a program may
// call it itself just before it ends. Later calls do nothing.
void StopLayer();

}  // namespace platform
