// capGetDriverDescriptionA: the name and version of the driver at an index.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/capture/capture_drivers.h"
#include "platform/capture/driver_table.h"
#include "platform/capture/vfw.h"

namespace {

// Cuts to `size - 1` bytes plus the terminator: "camera" with size 4 gives "cam". A null buffer or
// a size below 1 is skipped, so a caller may ask for one text alone.
void CopyCut(const std::string& text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace

BOOL capGetDriverDescriptionA(UINT driver_index, LPSTR name, int name_size, LPSTR version,
                              int version_size) {
  // Compared while still unsigned, since a huge index could turn negative in the cast below.
  if (driver_index >= static_cast<UINT>(platform::capture::kDriverSlots)) return FALSE;
  const auto slot = platform::capture::DriverAt(static_cast<int>(driver_index));
  if (!slot) return FALSE;
  CopyCut(slot->Name(), name, name_size);
  CopyCut(slot->Version(), version, version_size);
  return TRUE;
}
