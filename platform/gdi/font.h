// Fonts: a logical font as the caller described it (LOGFONTA); the face and size it stands for
// are resolved through the font matcher when text is first measured or drawn with it.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

namespace platform::gdi {

class FontInstance;

// A logical font and, once resolved, the face instance that renders it.
class Font : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Font;

  explicit Font(const LOGFONTA& logical) : GdiObject(kKind), logical_(logical) {}

  const LOGFONTA& Logical() const { return logical_; }
  // The face instance at the right size; resolved once, shared by every user of this font.
  std::shared_ptr<FontInstance> Instance();

 private:
  LOGFONTA logical_;
  std::once_flag resolved_;
  std::shared_ptr<FontInstance> instance_;
};

// The stock fonts: SYSTEM_FONT is a context's default, DEFAULT_GUI_FONT the one of dialogs and
// controls.
LOGFONTA SystemLogFont();
LOGFONTA DefaultGuiLogFont();

}  // namespace platform::gdi
