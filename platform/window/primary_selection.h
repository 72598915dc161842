// The desktop's PRIMARY selection: the text last selected in any program, pasted with the middle
// button. An edit control offers its selection here whenever the selection changes; under X the
// process then owns PRIMARY, headless the text stays inside the process.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace platform {

// `owner` now has `utf8` selected, and the process offers it as PRIMARY. Empty text means the
// owner's selection went away: PRIMARY is given up only if `owner` is still the window whose
// text the process offers, so that a window losing its selection after another one made a new
// one does not take the newer one away.
void OfferPrimaryText(HWND owner, std::string utf8);

// The text PRIMARY holds: the process's own when it owns PRIMARY, else the desktop's (waiting a
// bounded time for the program that owns it to answer). Nothing when no program offers text.
// Must not be called on the backend's display thread.
std::optional<std::string> ReadPrimaryText();

}  // namespace platform
