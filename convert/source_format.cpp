#include "convert/source_format.h"

#include <Magick++.h>
#include <sys/stat.h>

#include <array>
#include <memory>
#include <string_view>

namespace vellumark {

namespace {

using ImageInfoPtr = std::unique_ptr<MagickCore::ImageInfo, decltype(&MagickCore::DestroyImageInfo)>;
using ExceptionPtr =
    std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)>;
using ImageListPtr = std::unique_ptr<MagickCore::Image, decltype(&MagickCore::DestroyImageList)>;

// Readers that hand PostScript, PDF and their kin to Ghostscript. The system's policy blocks
// some of their names ("PS", "EPS", "PDF") but not all ("AI", "EPI", "EPSF", "EPSI", ...), and a
// file with such a name is read by them whatever it holds.
constexpr std::array<std::string_view, 4> kGhostscriptModules{"PS", "PDF", "XPS", "PCL"};

// Readers that make a picture out of something that is none: metadata blocks (colour profiles,
// IPTC, XMP, EXIF) come out as one blank pixel, text as a picture of type.
constexpr std::string_view kMetadataModule{"META"};
constexpr std::array<std::string_view, 3> kTextModules{"CAPTION", "LABEL", "PANGO"};

// Formats whose later frames are parts of the first rather than further pages: the first frame
// of a layered Photoshop file is the whole picture, the others its layers.
constexpr std::array<std::string_view, 1> kLayeredModules{"PSD"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view entry : names) {
    if (entry == name) return true;
  }
  return false;
}

ImageInfoPtr InfoFor(const std::string& path) {
  ImageInfoPtr info(MagickCore::AcquireImageInfo(), MagickCore::DestroyImageInfo);
  MagickCore::CopyMagickString(info->filename, path.c_str(), MaxTextExtent);
  return info;
}

bool IsEmptyFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

SourceFormat IdentifySourceFormat(const std::string& path) {
  SourceFormat format;
  if (IsEmptyFile(path)) {
    format.kind = SourceKind::kNoPicture;
    format.detail = "the file is empty";
    return format;
  }
  ImageInfoPtr info = InfoFor(path);
  ExceptionPtr exception(MagickCore::AcquireExceptionInfo(), MagickCore::DestroyExceptionInfo);
  // The same choice the library's read makes: an explicit "FORMAT:" prefix, then the file's
  // first bytes, then its name.
  MagickCore::SetImageInfo(info.get(), 0, exception.get());
  format.name = info->magick;
  const MagickCore::MagickInfo* reader = MagickCore::GetMagickInfo(info->magick, exception.get());
  if (reader == nullptr) return format;
  const std::string_view module =
      reader->magick_module != nullptr ? reader->magick_module : reader->name;
  if (Contains(kGhostscriptModules, module)) {
    format.kind = SourceKind::kRefused;
    format.detail = "PostScript and PDF are not read, for safety (" + format.name + ")";
  } else if (module == kMetadataModule) {
    // "ICC Color Profile", "Adobe XML metadata", ...
    format.kind = SourceKind::kNoPicture;
    const char* description = MagickCore::GetMagickDescription(reader);
    format.detail = description != nullptr && *description != '\0' ? description : format.name;
  } else if (Contains(kTextModules, module)) {
    format.kind = SourceKind::kNoPicture;
  }
  format.may_hold_pages = reader->adjoin != MagickCore::MagickFalse && !Contains(kLayeredModules, module);
  return format;
}

std::size_t CountPages(const std::string& path) {
  ImageInfoPtr info = InfoFor(path);
  ExceptionPtr exception(MagickCore::AcquireExceptionInfo(), MagickCore::DestroyExceptionInfo);
  ImageListPtr pages(MagickCore::PingImage(info.get(), exception.get()),
                     MagickCore::DestroyImageList);
  if (pages == nullptr) return 1;
  return std::max<std::size_t>(1, MagickCore::GetImageListLength(pages.get()));
}

}  // namespace vellumark
