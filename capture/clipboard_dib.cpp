/*
 * Picks five header fields out of a clipboard DIB by walking one cursor over its bytes, then
 * passes them to the size check of dib_to_rgb.h.
 */
#include "capture/clipboard_dib.h"

#include "capture/dib_to_rgb.h"
#include "capture/le_readers.h"

namespace vellumark {

bool ReadClipboardDibFields(const BYTE* bytes, std::size_t size, ClipboardDibFields* fields) {
  // On failure `fields` is left as it was.
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return false;
  std::size_t cursor = 0;
  fields->header_size = ReadDwordLE(bytes, cursor);
  fields->width = ReadLongLE(bytes, cursor);
  fields->height = ReadLongLE(bytes, cursor);
  cursor += 2;  // biPlanes
  fields->depth = ReadWordLE(bytes, cursor);
  // The cursor stands at 16 here and moves to 32, where biClrUsed starts.
  cursor += 16;  // biCompression, biSizeImage and the two resolutions
  fields->colour_count = ReadDwordLE(bytes, cursor);
  return true;
}

bool DibFitsIn(std::uint64_t size, const ClipboardDibFields& fields) {
  return DibFitsIn(size, fields.width, fields.height, fields.depth, fields.colour_count,
                   fields.header_size);
}

}  // namespace vellumark
