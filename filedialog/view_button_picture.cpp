#include "filedialog/view_button_picture.h"

#include "platform/controls/resources.h"
#include "platform/controls/standard_images.h"

namespace vellumark {
namespace {

// Blue sky, a yellow sun and green hills in black frames, in the standard palette.
const platform::controls::PixelArt kThumbnailsArt = {{
    "................",
    "kkkkkkk.kkkkkkk.",
    "kbbbyyk.kbbbbbk.",
    "kbbbyyk.kbyybbk.",
    "kbbGbbk.kbyybbk.",
    "kbGGGbk.kGbbbGk.",
    "kGGGGGk.kGGGGGk.",
    "kkkkkkk.kkkkkkk.",
    "................",
    "kkkkkkk.kkkkkkk.",
    "kyybbbk.kbbbbyk.",
    "kyybbbk.kbbbbbk.",
    "kbbbbGk.kbGbbbk.",
    "kGbbGGk.kGGGbbk.",
    "kGGGGGk.kGGGGGk.",
    "kkkkkkk.kkkkkkk.",
}};

}  // namespace

void RegisterViewButtonPicture() {
  if (platform::controls::FindBitmapResource(kViewButtonBitmap)) return;
  platform::controls::StandardStrip strip = platform::controls::MakeStrip(&kThumbnailsArt, 1);
  platform::controls::RegisterBitmapResource(kViewButtonBitmap, strip.width, strip.height,
                                             std::move(strip.bgrx));
}

}  // namespace vellumark
