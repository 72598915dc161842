// The outputs being written right now. Every output is written under a temporary name beside its
// final one and renamed into place once complete; this registry knows those temporaries, so that
// a program that is interrupted can remove them, and it lets no rename happen after the stop, so
// that every output is then either complete and in place or not changed at all.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vellumark {

// Creates a new, hidden temporary file in `folder` with `mode` (less the umask) and notes it as
// pending. Returns its descriptor and sets `name`; -1 with errno set on failure (ECANCELED
// once StopOutputs has run).
int CreatePendingTemporary(const std::string& folder, mode_t mode, std::string& name);

// Renames the pending temporary onto `path` and forgets it. Returns 0, or the error number of
// the rename; after StopOutputs, removes the temporary instead and returns ECANCELED.
int CommitPendingTemporary(const std::string& temporary, const std::string& path);

// Removes the pending temporary and forgets it.
void DiscardPendingTemporary(const std::string& temporary);

// Lets no output take its final name from now on, removes every pending temporary, and returns
// how many outputs were renamed into place before. Safe to call from any thread, also while
// other threads are writing; later calls return the same count.
std::size_t StopOutputs();

}  // namespace vellumark
