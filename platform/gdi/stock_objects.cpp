/*
 * Builds one shared set of drawing objects on first use and hands out selections from it, each a
 * handle with its object. The lookups check their index and then go through Stock(), whose first
 * call makes and registers the whole set. The global functions at the end return just the handle
 * of such a selection.
 */
#include "platform/gdi/stock_objects.h"

#include <array>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"

namespace platform::gdi {

namespace {

// DEFAULT_GUI_FONT is the last index accepted; a slot that Stock() does not assign keeps its
// default selection.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Every stock object, made together the first time any is asked for.
struct StockObjects {
  std::array<Selection, kStockCount> stock;
  std::array<Selection, kSysColorCount> sys_color_brushes;
  Selection default_bitmap;
};

// The stock mark goes on before the object enters the table, so no other thread can find it
// unmarked. SelectObject relies on the mark to skip its selection count, and DeleteObject to leave
// the object in place.
Selection Register(std::shared_ptr<GdiObject> object) {
  object->MarkStock();
  HGDIOBJ handle = ObjectTable::Get().Add(object);
  return {handle, std::move(object)};
}

Selection SolidBrush(COLORREF color) {
  return Register(std::make_shared<Brush>(Brush::Style::Solid, color));
}

const StockObjects& Stock() {
  // Never destroyed, like the table that holds the objects. It must never be first reached
  // while the object table's lock is held, since making the objects takes that lock.
  static const StockObjects* objects = [] {
    // The language runs this initializer once even when several threads arrive together; the
    // others wait, so none sees a half-filled set.
    auto* s = new StockObjects;
    s->stock[WHITE_BRUSH] = SolidBrush(RGB(255, 255, 255));
    s->stock[LTGRAY_BRUSH] = SolidBrush(RGB(192, 192, 192));
    s->stock[GRAY_BRUSH] = SolidBrush(RGB(128, 128, 128));
    s->stock[DKGRAY_BRUSH] = SolidBrush(RGB(64, 64, 64));
    s->stock[BLACK_BRUSH] = SolidBrush(RGB(0, 0, 0));
    s->stock[NULL_BRUSH] = Register(std::make_shared<Brush>(Brush::Style::Null, 0));
    s->stock[WHITE_PEN] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
    s->stock[BLACK_PEN] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
    s->stock[NULL_PEN] = Register(std::make_shared<Pen>(PS_NULL, 1, RGB(0, 0, 0)));
    s->stock[SYSTEM_FONT] = Register(std::make_shared<Font>(SystemLogFont()));
    s->stock[DEFAULT_GUI_FONT] = Register(std::make_shared<Font>(DefaultGuiLogFont()));
    // Brush i gets colour i as GetSysColor gives it at this moment, so the brush array is indexed
    // by the plain colour number.
    for (int i = 0; i < kSysColorCount; ++i) {
      s->sys_color_brushes[static_cast<std::size_t>(i)] = SolidBrush(GetSysColor(i));
    }
    s->default_bitmap = Register(
        Bitmap::Make(1, 1, Bitmap::Rows::TopDown, Bitmap::Memory::Compatible));
    return s;
  }();
  return *objects;
}

}  // namespace

Selection StockSelection(int index) {
  // Tested before Stock() is called, so a bad index does not cause the set to be built.
  if (index < 0 || index >= kStockCount) return {};
  return Stock().stock[static_cast<std::size_t>(index)];
}

// Takes the colour index itself: SelectObject turns a brush value of 16 into index 15 first. It
// also calls this before locking the object table, since this call may be the one that builds the
// set.
Selection SysColorBrushSelection(int index) {
  if (index < 0 || index >= kSysColorCount) return {};
  return Stock().sys_color_brushes[static_cast<std::size_t>(index)];
}

Selection DefaultBitmapSelection() { return Stock().default_bitmap; }

}  // namespace platform::gdi

HGDIOBJ GetStockObject(int index) { return platform::gdi::StockSelection(index).handle; }

HBRUSH GetSysColorBrush(int index) {
  return static_cast<HBRUSH>(platform::gdi::SysColorBrushSelection(index).handle);
}
