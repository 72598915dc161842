#include "platform/dialogs/file_view_item_paint.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/controls/paint_buffer.h"
#include "platform/gdi/gdi.h"
#include "platform/window/scale.h"

namespace platform::dialogs {
namespace {

// Between the name and the edges of its highlight, in 96-dpi pixels.
constexpr int kTextPad = 2;

}  // namespace

int NameWidth(HFONT font, const FolderEntry& entry) {
  if (entry.text_width < 0) {
    const controls::MeasureContext measure(font);
    entry.text_width = measure.Width(entry.display.c_str(), static_cast<int>(entry.display.size()));
  }
  return entry.text_width;
}

int WidestName(HFONT font, const FileViewModel& model) {
  constexpr int kMeasuredAtMost = 256;
  std::vector<int> items(static_cast<std::size_t>(model.Count()));
  for (int i = 0; i < model.Count(); ++i) items[static_cast<std::size_t>(i)] = i;
  if (model.Count() > kMeasuredAtMost) {
    const auto longer = [&](int a, int b) { return model.At(a).display.size() > model.At(b).display.size(); };
    std::nth_element(items.begin(), items.begin() + kMeasuredAtMost, items.end(), longer);
    items.resize(kMeasuredAtMost);
  }
  std::unique_ptr<controls::MeasureContext> measure;
  int widest = 0;
  for (int item : items) {
    const FolderEntry& entry = model.At(item);
    if (entry.text_width < 0) {
      if (!measure) measure = std::make_unique<controls::MeasureContext>(font);
      entry.text_width = measure->Width(entry.display.c_str(), static_cast<int>(entry.display.size()));
    }
    widest = std::max(widest, entry.text_width);
  }
  return widest;
}

void DrawItemName(HDC dc, HFONT font, const FolderEntry& entry, const RECT& room, NameAlign align,
                  ItemLook look) {
  const int room_width = room.right - room.left;
  const int pad = Scaled(kTextPad);
  const int width = std::min(NameWidth(font, entry) + 2 * pad, room_width);
  RECT box = room;
  if (align == NameAlign::Centre) box.left = room.left + (room_width - width) / 2;
  box.right = box.left + width;
  if (look.selected) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(look.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = box;
  InflateRect(&text, -pad, 0);
  DrawTextA(dc, entry.display.c_str(), static_cast<int>(entry.display.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                (align == NameAlign::Centre ? DT_CENTER : DT_LEFT));
  SelectObject(dc, old_font);
  if (look.focused) DrawFocusRect(dc, &box);
}

}  // namespace platform::dialogs
