#include "platform/dialogs/dialog_state.h"

#include <mutex>
#include <unordered_map>

namespace platform::dialogs {
namespace {

struct StateTable {
  std::mutex mutex;
  std::unordered_map<HWND, std::shared_ptr<DialogState>> by_handle;
};

StateTable& Table() {
  static StateTable* table = new StateTable;
  return *table;
}

}  // namespace

std::shared_ptr<DialogState> StateOf(HWND dialog) {
  StateTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.by_handle.find(dialog);
  return it == table.by_handle.end() ? nullptr : it->second;
}

std::shared_ptr<DialogState> AddState(HWND dialog) {
  auto state = std::make_shared<DialogState>();
  StateTable& table = Table();
  std::lock_guard lock(table.mutex);
  // A handle value may come back after its window is gone; the new dialog starts afresh.
  table.by_handle[dialog] = state;
  return state;
}

void ForgetState(HWND dialog) {
  StateTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.by_handle.erase(dialog);
}

}  // namespace platform::dialogs
