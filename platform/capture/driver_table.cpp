// The table of drivers: the installed ones when there are any, else the machine's V4L2 capture
// devices, found again at each look-up (a camera may come or go) but kept in one slot per node
// so that windows connected to the same camera share it.
#include "platform/capture/driver_table.h"

#include <map>

#include "platform/capture/capture_drivers.h"
#include "platform/capture/v4l2_driver.h"

namespace platform::capture {
namespace {

struct Table {
  std::mutex mutex;
  std::shared_ptr<DriverSlot> installed[kDriverSlots];
  bool any_installed = false;
  std::map<std::string, std::shared_ptr<DriverSlot>> system;  // by device path
};

Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

std::string DriverSlot::Name() {
  std::lock_guard lock(mutex_);
  return driver_->Name();
}

std::string DriverSlot::Version() {
  std::lock_guard lock(mutex_);
  return driver_->Version();
}

DriverResult DriverSlot::Connect() {
  std::lock_guard lock(mutex_);
  if (connections_ == 0) {
    DriverResult result = driver_->Connect();
    if (!result.ok()) return result;
    ++generation_;
  }
  ++connections_;
  return DriverResult::Success();
}

void DriverSlot::Disconnect() {
  std::lock_guard lock(mutex_);
  if (connections_ == 0) return;
  if (--connections_ == 0) driver_->Disconnect();
}

FrameFormat DriverSlot::Format() {
  std::lock_guard lock(mutex_);
  return driver_->Format();
}

std::vector<FrameSize> DriverSlot::FrameSizes() {
  std::lock_guard lock(mutex_);
  return driver_->FrameSizes();
}

DriverResult DriverSlot::SetFrameSize(FrameSize size) {
  std::lock_guard lock(mutex_);
  DriverResult result = driver_->SetFrameSize(size);
  ++generation_;
  return result;
}

DriverResult DriverSlot::CaptureFrame(std::vector<BYTE>& frame) {
  std::lock_guard lock(mutex_);
  return driver_->CaptureFrame(frame);
}

std::shared_ptr<DriverSlot> DriverAt(int index) {
  if (index < 0 || index >= kDriverSlots) return nullptr;
  Table& table = TheTable();
  {
    std::lock_guard lock(table.mutex);
    if (table.any_installed) return table.installed[index];
  }
  // Probing opens device nodes: done without the table's lock.
  std::vector<FoundDevice> found = ScanSystemVideoDevices();
  if (index >= static_cast<int>(found.size())) return nullptr;
  FoundDevice& device = found[index];
  std::lock_guard lock(table.mutex);
  if (table.any_installed) return table.installed[index];
  std::shared_ptr<DriverSlot>& slot = table.system[device.path];
  if (!slot) {
    slot = std::make_shared<DriverSlot>(MakeV4l2Driver(std::move(device), OpenSystemVideoDevice));
  }
  return slot;
}

bool InstallCaptureDriver(int index, std::shared_ptr<CaptureDriver> driver) {
  if (index < 0 || index >= kDriverSlots) return false;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.installed[index] = driver ? std::make_shared<DriverSlot>(std::move(driver)) : nullptr;
  table.any_installed = true;
  return true;
}

void RemoveInstalledCaptureDrivers() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  for (auto& slot : table.installed) slot.reset();
  table.any_installed = false;
}

}  // namespace platform::capture
