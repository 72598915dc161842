// The file view's icons: a folder, a document and a picture, drawn in code as 16 × 16 pixel
// art and doubled for the large size.
#pragma once

#include "platform/dialogs/folder_entry.h"
#include "platform/types.h"

namespace platform::dialogs {

enum class FileIcon { Folder, Document, Picture };

// Folders get the folder; files whose extension names a picture format the picture; anything
// else, and links whose target is missing, the plain document.
FileIcon IconFor(const FolderEntry& entry);

constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;
// Draws `icon` with its top-left corner at (x, y); `size` is kSmallIconSize or kLargeIconSize.
void DrawFileIcon(HDC dc, FileIcon icon, int x, int y, int size);

}  // namespace platform::dialogs
