#include "filedialog/image_renderer.h"

#include "convert/magick_setup.h"
#include "convert/source_file.h"
#include "convert/svg_drawing.h"
#include "filedialog/fit_and_centre.h"
#include "filedialog/preview_bitmap.h"
#include "filedialog/preview_picture.h"

namespace vellumark {
namespace {

// The steps below work on a PreviewPicture so that a picture decoded at a reduced scale is
// fitted and resized by its size in the file, exactly as the whole picture would be.
bool DrawPictureScaled(const PreviewPicture& picture, HDC dc, RECT box) {
  if (dc == nullptr) return false;
  // The library's resize leaves a side of zero unconstrained and would hand back the picture
  // at its own size, to be drawn far outside the box; a box without area shows nothing.
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return true;
  try {
    const Magick::Image copy = ResizedCopy(picture, box);
    if (!copy.isValid()) return true;
    return BlitPreviewBitmap(copy, dc, box.left, box.top);
  } catch (const Magick::Exception&) {
    // Errors and warnings alike end the drawing before anything reached the context.
    return false;
  }
}

bool DrawPictureFitted(const PreviewPicture& picture, HDC dc, RECT box) {
  return DrawPictureScaled(picture, dc, FitAndCentre(box, picture.columns, picture.rows));
}

// The client rectangle of the window that `dc` draws into; false for a context of no window.
bool ClientRectOfDC(HDC dc, RECT* rect) {
  const HWND window = WindowFromDC(dc);
  return window != nullptr && GetClientRect(window, rect) != FALSE;
}

}  // namespace

int DrawImageFile(const char* path, HDC dc, const RECT* box) {
  if (dc == nullptr) return 0;
  RECT target{};
  if (box != nullptr) {
    target = *box;
  } else if (!ClientRectOfDC(dc, &target)) {
    return 0;
  }
  if (path == nullptr || *path == '\0') return 0;
  try {
    EnsureMagickInitialised();
    const SourceFile source = SourceFile::Open(path);
    if (source.problem() != SourceProblem::kNone) return 0;
    if (source.kind() != SourceKind::kPicture && source.kind() != SourceKind::kDrawing) return 0;
    const PreviewPicture picture = ReadPreviewPicture(source, target);
    if (!picture.image.isValid()) return 0;
    return DrawPictureFitted(picture, dc, target) ? 1 : 0;
  } catch (const Magick::Exception&) {
    return 0;
  } catch (const SvgError&) {
    return 0;
  }
}

bool DrawImageFitted(const Magick::Image* image, HDC dc, RECT box) {
  if (dc == nullptr || image == nullptr) return false;
  return DrawPictureFitted(WholePicture(*image), dc, box);
}

bool DrawImageScaled(const Magick::Image& image, HDC dc, RECT box) {
  return DrawPictureScaled(WholePicture(image), dc, box);
}

}  // namespace vellumark
