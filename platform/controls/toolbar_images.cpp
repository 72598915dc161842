// TB_ADDBITMAP: pictures for a toolbar's buttons from its standard strips or from the
// application's resource table, appended to the toolbar's image list.
#include "platform/controls/image_list.h"
#include "platform/controls/resources.h"
#include "platform/controls/standard_images.h"
#include "platform/controls/toolbar.h"

namespace platform::controls {

LRESULT ToolbarAddBitmap(ToolbarState* s, WPARAM count, const TBADDBITMAP* source) {
  if (!source) return -1;
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pieces = 0;
  std::shared_ptr<const BitmapResource> resource;
  if (source->hInst == HINST_COMMCTRL) {
    // The standard strips always add all their pictures, whatever the count says.
    const StandardStrip* strip = StandardImages(source->nID);
    if (!strip) return -1;
    pixels = strip->bgrx.data();
    width = strip->width;
    height = strip->height;
    pieces = strip->count;
  } else if (source->hInst) {
    resource = FindBitmapResource(static_cast<UINT>(source->nID));
    if (!resource) return -1;
    pixels = resource->bgrx.data();
    width = resource->width;
    height = resource->height;
    // Without a count the picture is cut into pieces as wide as the toolbar's pictures.
    pieces = count > 0 ? static_cast<int>(count) : std::max(1, width / std::max<int>(1, s->art.cx));
  } else {
    return -1;  // a bitmap handle in nID is not supported
  }
  if (!s->images) s->images = CreateImageList(s->bitmap.cx, s->bitmap.cy);
  return AddImages(s->images, pixels, width, height, pieces);
}

}  // namespace platform::controls
