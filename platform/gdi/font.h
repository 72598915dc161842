// Fonts: a logical font as the caller described it (LOGFONTA); the face and size it stands for
// are resolved through the font matcher when text is first measured or drawn with it. That face
// gives the font's metrics and comes first in text layout, which falls back to other faces for
// characters it lacks.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/text_shaper.h"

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
  // What text layout asks for to draw with this font: the instance's face first, at its size.
  const FaceRequest& Face();

 private:
  void Resolve();

  LOGFONTA logical_;
  std::once_flag resolved_;
  std::shared_ptr<FontInstance> instance_;
  FaceRequest face_;
};

// The stock fonts: SYSTEM_FONT is a context's default, DEFAULT_GUI_FONT the one of dialogs and
// controls.
LOGFONTA SystemLogFont();
LOGFONTA DefaultGuiLogFont();

}  // namespace platform::gdi
