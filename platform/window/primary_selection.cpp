// The process's side of PRIMARY: the text the process offers and the window it came from. The
// display backend is told of every change while the lock is held, so that it sees the offers
// in the order they were made.
#include "platform/window/primary_selection.h"

#include <memory>
#include <mutex>

#include "platform/backend/display_backend.h"

namespace platform {
namespace {

// How long a paste waits for another program to hand over its selection.
constexpr std::chrono::milliseconds kForeignWait{1000};

struct Primary {
  std::mutex mutex;
  bool owned = false;
  HWND owner = nullptr;
  std::string text;
  std::uint64_t generation = 0;  // counts offers, so that a late loss of an old one is ignored
};

Primary& ThePrimary() {
  static Primary* primary = new Primary;
  return *primary;
}

}  // namespace

void OfferPrimaryText(HWND owner, std::string utf8) {
  Primary& p = ThePrimary();
  std::lock_guard lock(p.mutex);
  if (utf8.empty()) {
    if (!p.owned || p.owner != owner) return;
    p.owned = false;
    p.owner = nullptr;
    p.text.clear();
    ++p.generation;
    Backend().ReleaseSelection(Selection::Primary);
    return;
  }
  p.owned = true;
  p.owner = owner;
  p.text = utf8;
  const std::uint64_t generation = ++p.generation;
  auto offer = std::make_shared<SelectionOffer>();
  offer->text = std::move(utf8);
  Backend().ClaimSelection(Selection::Primary, std::move(offer), [generation] {
    // Another program's selection replaces ours, as selecting in a second window would.
    Primary& p = ThePrimary();
    std::lock_guard lock(p.mutex);
    if (p.generation != generation) return;
    p.owned = false;
    p.owner = nullptr;
    p.text.clear();
  });
}

std::optional<std::string> ReadPrimaryText() {
  Primary& p = ThePrimary();
  {
    std::lock_guard lock(p.mutex);
    if (p.owned) return p.text;
  }
  return Backend().ReadSelectionText(Selection::Primary, kForeignWait);
}

}  // namespace platform
