#include "app/conversion_notice.h"

#include "convert/convert_to_eps2.h"
#include "platform/api.h"

namespace vellumark {

std::optional<ConversionNotice> NoticeAfterConversion(const std::string& source,
                                                      const ConversionReport& report) {
  // The reason and the notes are the command line's own words (ExplainResult).
  const std::string explained = ExplainResult(report);
  if (!report.written()) {
    return ConversionNotice{
        "Could not convert " + source + ":\n" + explained + "\n\nNo EPS file was written.",
        MB_OK | MB_ICONERROR};
  }
  if (!report.warning.empty()) {
    return ConversionNotice{report.output_path +
                                " was written, but it shows only what could be read.\n\n" +
                                source + ": " + explained,
                            MB_OK | MB_ICONWARNING};
  }
  if (!explained.empty()) {
    // Written whole, with something its reader should know (only the first of several pages).
    return ConversionNotice{report.output_path + " was written.\n\n" + source + ": " + explained,
                            MB_OK | MB_ICONINFORMATION};
  }
  return std::nullopt;
}

void ConvertAndTell(HWND owner, const char* path, int grayscale) {
  if (path == nullptr) return;
  const ConversionReport report =
      ConvertToEps2Detailed(path, grayscale != 0 ? ColourMode::kGray : ColourMode::kColour);
  if (const auto notice = NoticeAfterConversion(path, report)) {
    MessageBoxA(owner, notice->text.c_str(), kNoticeCaption, notice->type);
  }
}

}  // namespace vellumark
