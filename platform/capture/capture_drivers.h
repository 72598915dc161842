// Which capture driver sits at each driver index 0 to 9. Without installed drivers the indices
// are the V4L2 capture devices found on the machine; once a program or a test installs a driver,
// the installed drivers alone fill the table (gaps allowed), until they are removed.
#pragma once

#include <memory>

#include "platform/capture/capture_driver.h"

namespace platform::capture {

constexpr int kDriverSlots = 10;

// Puts `driver` at `index` (0 to 9), replacing one installed there before; false for an index
// out of range. A null driver empties the index (and still keeps the machine's devices out of
// the table). Windows connected to a replaced driver keep it until they disconnect.
bool InstallCaptureDriver(int index, std::shared_ptr<CaptureDriver> driver);
// Removes every installed driver: the machine's devices fill the table again.
void RemoveInstalledCaptureDrivers();

// Moving colour bars with a frame counter, 24-bit uncompressed frames of any size.
std::shared_ptr<CaptureDriver> MakeTestPatternDriver(int width = 640, int height = 480);

}  // namespace platform::capture
