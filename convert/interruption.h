// Ctrl+C (SIGINT), SIGTERM and SIGHUP during a run of the command line. A thread of its own
// waits for them instead of a signal handler, so that on an interruption it can take locks,
// remove files and print like any other code: every output is then either complete or exactly
// as it was before, and no temporary file stays behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vellumark {

// Blocks the three signals in the calling thread, and so in every thread started from it
// later: the batch's workers and the image library's own. Call at the start of main, before
// any thread exists.
void BlockInterruptSignals();

// Starts the thread that waits for the signals and returns at once. On the first one: no
// output takes its final name any more and the temporaries being written are removed
// (StopOutputs), so is `scratch_folder` with whatever the image library left in it, then
// `farewell` is called with the number of outputs written, and the program ends with 128 + the
// signal's number (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).
void StartInterruptWatch(std::string scratch_folder,
                         std::function<void(std::size_t converted)> farewell);

}  // namespace vellumark
