// What the image library will take a source file for, found before it decodes anything.
#pragma once

#include <cstddef>
#include <string>

namespace vellumark {

// How the conversion treats a source, by the reader the library would choose for it.
enum class SourceKind {
  kPicture,     // an ordinary picture format (or one the library will refuse by itself)
  kNoPicture,   // a file with no picture in it that the library would still "read" into one: a
                // colour profile or other metadata block, text set in type, an empty file
  kRefused,     // PostScript or PDF under another name: reading it would run Ghostscript
};

struct SourceFormat {
  SourceKind kind = SourceKind::kPicture;
  std::string name;               // the library's name for the format ("PNG", "ICC"), if known
  std::string detail;             // for kNoPicture and kRefused: why, in words for people
  bool may_hold_pages = false;    // the format can hold several pages or frames
};

// Asks the library which reader it would use for `path`, by the file's first bytes and its name,
// exactly as its read does. Reads a few bytes of the file; never decodes it.
SourceFormat IdentifySourceFormat(const std::string& path);

// How many pages or frames the file at `path` holds, from their headers alone (the library's
// ping); 1 when there is one or the count cannot be read.
std::size_t CountPages(const std::string& path);

}  // namespace vellumark
