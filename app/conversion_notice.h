// What a person is told after one conversion from the main window. A clean conversion says
// nothing; one that wrote no file says so with the file's name and the reason; one that wrote a
// file from a damaged picture says that the output shows only what could be read; one that took
// only the first of several pages says so. The reasons and notes are the command line's words.
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_report.h"
#include "platform/types.h"

namespace vellumark {

// A message box's text and its MB_* type.
struct ConversionNotice {
  std::string text;
  UINT type = 0;
};

inline constexpr const char* kNoticeCaption = "vellumark";

// The notice for converting `source` as `report` tells it; nothing for a clean conversion.
std::optional<ConversionNotice> NoticeAfterConversion(const std::string& source,
                                                      const ConversionReport& report);

// Converts `path` (gray when `grayscale` is nonzero) and shows the notice, if there is one, in a
// message box owned by `owner`; returns once the conversion and the box are done.
void ConvertAndTell(HWND owner, const char* path, int grayscale);

}  // namespace vellumark
