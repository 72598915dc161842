#include "convert/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "convert/pending_outputs.h"
#include "convert/scratch_folder.h"

namespace vellumark {

namespace {

sigset_t InterruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

void BlockInterruptSignals() {
  const sigset_t signals = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void StartInterruptWatch(std::string scratch_folder,
                         std::function<void(std::size_t converted)> farewell) {
  std::thread([scratch = std::move(scratch_folder), farewell = std::move(farewell)] {
    const sigset_t signals = InterruptSignals();
    int signal_number = 0;
    while (sigwait(&signals, &signal_number) != 0) {
    }
    const std::size_t converted = StopOutputs();
    if (!scratch.empty()) RemoveScratchFolder(scratch);
    if (farewell) farewell(converted);
    // The workers may be in the middle of a conversion; nothing they do from here on can
    // reach an output, so the process ends without waiting for them.
    _exit(128 + signal_number);
  }).detach();
}

}  // namespace vellumark
