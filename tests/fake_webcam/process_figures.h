// What this process holds, for the tests and benchmarks that show many grabs leave it flat.
#pragma once

namespace fake_webcam {

// Descriptors open in this process.
int OpenDescriptors();
// Resident memory of this process in kB.
long ResidentKb();

}  // namespace fake_webcam
