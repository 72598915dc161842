#include "app/conversion_notice.h"

#include "convert/convert_to_eps2.h"
#include "platform/api.h"

namespace vellumark {

std::optional<ConversionNotice> NoticeAfterConversion(const std::string& source,
                                                      const ConversionReport& report) {
  if (!report.written()) {
    return ConversionNotice{"Could not convert " + source + ":\n" + ExplainFailure(report) +
                                "\n\nNo EPS file was written.",
                            MB_OK | MB_ICONERROR};
  }
  if (!report.warning.empty()) {
    return ConversionNotice{"The picture in " + source + " is damaged.\n\n" +
                                report.output_path +
                                " was written, but it shows only what could be read.",
                            MB_OK | MB_ICONWARNING};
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
