// The outputs being written right now. Every output is written under a temporary name beside its
// final one and renamed into place once complete; this registry knows those temporaries, so that
// a program that is interrupted can remove them, and it lets no rename happen after the stop, so
// that every output is then either complete and in place or not changed at all.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vellumark {

// Creates a new, hidden temporary file in `folder` with `mode` (less the umask) and notes it as
// pending. Returns its descriptor and sets `name`; -1 with errno set on failure (ECANCELED
// once StopOutputs has run).
int CreatePendingTemporary(const std::string& folder, mode_t mode, std::string& name);

struct PendingRename {
  std::string temporary;
  std::string path;
};

// Renames the pending temporaries onto their paths, in order and all in one step that a stop
// cannot split, and forgets them. Returns 0, or the error number of the first rename that
// failed, with `failed` set to its index: the files before it are in place, it and those after
// it are removed. After StopOutputs, removes them all instead and returns ECANCELED. A group
// that took its place with `completes_conversion` counts as one converted file.
int CommitPendingTemporaries(const std::vector<PendingRename>& renames, bool completes_conversion,
                             std::size_t& failed);

// Removes the pending temporary and forgets it.
void DiscardPendingTemporary(const std::string& temporary);

// Lets no output take its final name from now on, removes every pending temporary, and returns
// how many conversions had all their outputs put in place before. Safe to call from any
// thread, also while other threads are writing; later calls return the same count.
std::size_t StopOutputs();

// Whether StopOutputs has run: every output that fails from then on fails because of the stop.
bool OutputsStopped();

}  // namespace vellumark
