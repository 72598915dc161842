// What the main window shows and what its two commands ask the open-file dialog for: the
// instruction lines with their places, the dialog's filter text and flags.
#pragma once

#include "platform/dialogs/open_file_name.h"
#include "platform/types.h"

namespace vellumark {

// Every instruction line starts at this x, in client coordinates (pixels).
inline constexpr int kInstructionLeft = 10;

// The first line, held by the main window itself, and where it goes.
inline constexpr int kBannerTop = 30;
inline constexpr const char* kBannerText =
    "'Vellumark' V1.65, Win32 file: Vellumark 2(Encapsulate Postscript Level 2) converter";

// The other six lines, drawn only while painting. `top` is the top of the text cell.
struct InstructionLine {
  int top;
  const char* text;
};
inline constexpr InstructionLine kInstructionLines[] = {
    {80, "------Click to open an image file.------"},
    {120, "Left click results grayscale EPS file, and Right click results color EPS file."},
    {150, "Output file will be produced beside the source file. Open it with Ghost Viewer."},
    {180, "---------   A gift to Latex users  --  2/1/2008 -------"},
    {230, "Vellumark is made by the Vellumark project."},
    {260, "To read more, see README.md that comes with Vellumark, or run: man vellumark"},
};

// The open-file dialog's filter, in the bar-separated form: pictures first, then bitmaps only.
inline constexpr const char* kPictureFilter =
    "ImageFile (*.bmp;*.jpg;*.png;*.tif)|*.bmp;*.jpg;*.png;*.tif|";
inline constexpr const char* kBitmapFilter = "Bitmap File (*.bmp)|*.bmp|";

// Hide the read-only box; the folder and the file must exist. The process's current folder is
// left to follow the dialog.
inline constexpr DWORD kOpenDialogFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
static_assert(kOpenDialogFlags == 0x1804);

}  // namespace vellumark
