/*
 * Gathers in one step what a text call needs from a context, failing as a whole if the context,
 * its font or the font's instance is absent.
 */
#include "platform/gdi/text_setup.h"

#include "platform/gdi/color.h"
#include "platform/gdi/font.h"

namespace platform::gdi {

// Leaves `marked` empty; mnemonic spans depend on the line being drawn.
TextStyle TextSetup::Style() const {
  TextStyle style;
  style.text_pixel = PixelFromColor(attributes.text_color);
  style.background_pixel = PixelFromColor(attributes.bk_color);
  style.opaque = attributes.bk_mode == OPAQUE;
  style.underline = logical.lfUnderline != 0;
  style.strikeout = logical.lfStrikeOut != 0;
  return style;
}

std::optional<TextSetup> TextSetupOf(HDC dc) {
  TextSetup setup;
  setup.context = FindDeviceContext(dc);
  if (!setup.context) return std::nullopt;
  std::shared_ptr<Font> font = setup.context->CurrentFont();
  if (!font) return std::nullopt;
  setup.font = font->Instance();
  if (!setup.font) return std::nullopt;
  setup.face = font->Face();
  setup.logical = font->Logical();
  // Held by value, so one call works with one set of colours.
  setup.attributes = setup.context->GetAttributes();
  return setup;
}

}  // namespace platform::gdi
