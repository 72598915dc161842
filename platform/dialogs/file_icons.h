// The file view's icons: a folder, a document and a picture, drawn in code as 16 × 16 pixel
// art, doubled for the large size and enlarged for a scaled screen.
#pragma once

#include "platform/dialogs/folder_entry.h"
#include "platform/types.h"

namespace platform::dialogs {

enum class FileIcon { Folder, Document, Picture };

// Folders get the folder; files whose extension names a picture format the picture; anything
// else, and links whose target is missing, the plain document.
FileIcon IconFor(const FolderEntry& entry);

// The two sizes in 96-dpi pixels; on the screen an icon is Scaled() of these (IconSide).
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;
enum class IconSize { Small, Large };

// The side of an icon of `size` in the screen's pixels.
int IconSide(IconSize size);

// Draws `icon` IconSide(size) pixels square with its top-left corner at (x, y). The large icon
// is the small art doubled pixel for pixel; either is enlarged for the screen as pixel art
// (no colour mixed), so its colours stay those of the art.
void DrawFileIcon(HDC dc, FileIcon icon, int x, int y, IconSize size);

}  // namespace platform::dialogs
