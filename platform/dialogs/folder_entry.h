// One name in a folder as the file view shows it.
#pragma once

#include <string>

namespace platform::dialogs {

enum class EntryKind {
  Folder,      // a folder, or a link to one
  File,        // anything else that exists: a file, or a link to one
  BrokenLink,  // a link whose target is missing
};

struct FolderEntry {
  std::string name;     // the bytes on disk
  std::string display;  // UTF-8 for the screen (file_name_text.h)
  EntryKind kind = EntryKind::File;
  bool hidden = false;  // the name starts with a dot
  // The width of `display` in the view's font, measured by a layout when it first needs it;
  // -1 until then.
  mutable int text_width = -1;
};

// The view's order: folders first, then names in natural order, then by their bytes.
bool EntryLess(const FolderEntry& a, const FolderEntry& b);

}  // namespace platform::dialogs
