// What a text call needs from its context: the font instance of the selected font (its
// metrics), what layout asks for to draw with it, the logical font (underline, strike-out,
// weight) and the colours and background mode.
#pragma once

#include <memory>
#include <optional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_instance.h"
#include "platform/gdi/text_render.h"

namespace platform::gdi {

struct TextSetup {
  std::shared_ptr<DeviceContext> context;
  std::shared_ptr<FontInstance> font;
  FaceRequest face;
  LOGFONTA logical{};
  Attributes attributes;

  TextStyle Style() const;
};

// Nothing when the handle is no context or its font cannot be loaded.
std::optional<TextSetup> TextSetupOf(HDC dc);

}  // namespace platform::gdi
