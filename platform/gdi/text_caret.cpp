/*
 * Answers caret questions by translating the caller's byte offsets to offsets in the cleaned text,
 * asking the shaped line, and translating its answers back.
 */
#include "platform/gdi/text_caret.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

namespace platform::gdi {

TextCaret::TextCaret(HFONT font, std::string_view text) : clean_(CleanUtf8(text)) {
  std::shared_ptr<Font> resolved = ObjectTable::Get().Find<Font>(font);
  // Also reached when the handle names an object that is not a font.
  if (!resolved) resolved = ObjectTable::Get().Find<Font>(GetStockObject(DEFAULT_GUI_FONT));
  line_ = ShapeLine(resolved ? resolved->Face() : FaceRequest{}, clean_.text);
}

int TextCaret::X(std::size_t offset) const { return line_->CaretX(clean_.CleanOffset(offset)); }

// Maps a clean offset back to the caller's bytes.
std::size_t TextCaret::OffsetAt(int x) const { return clean_.source[line_->OffsetAt(x)]; }

std::vector<std::pair<int, int>> TextCaret::Spans(std::size_t from, std::size_t to) const {
  return line_->Spans(clean_.CleanOffset(from), clean_.CleanOffset(to));
}

}  // namespace platform::gdi
