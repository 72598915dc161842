#include "convert/source_file.h"

#include <Magick++.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <memory>
#include <string_view>

#include "convert/magick_setup.h"
#include "convert/png_check.h"
#include "convert/svg_drawing.h"

namespace vellumark {

namespace {

using ImageInfoPtr = std::unique_ptr<MagickCore::ImageInfo, decltype(&MagickCore::DestroyImageInfo)>;
using ExceptionPtr =
    std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)>;
using ImageListPtr = std::unique_ptr<MagickCore::Image, decltype(&MagickCore::DestroyImageList)>;

// Readers that hand PostScript, PDF and their kin to Ghostscript. The system's policy blocks
// some of their names ("PS", "EPS", "PDF") but not all ("AI", "EPI", "EPSF", "EPSI", ...).
constexpr std::array<std::string_view, 4> kGhostscriptModules{"PS", "PDF", "XPS", "PCL"};

// Readers that interpret a drawing or scripting language of the library's own: a document in
// one can name any file to draw or write. SVG goes to librsvg instead when the content is SVG.
constexpr std::array<std::string_view, 3> kInterpreterModules{"MVG", "MSL", "SVG"};

// Readers that make a picture out of something that is none: metadata blocks (colour profiles,
// IPTC, XMP, EXIF) come out as one blank pixel.
constexpr std::string_view kMetadataModule{"META"};

// Readers that set text in type.
constexpr std::array<std::string_view, 4> kTextModules{"CAPTION", "LABEL", "PANGO", "TXT"};

// Formats whose later frames are parts of the first rather than further pages: the first frame
// of a layered Photoshop file is the whole picture, the others its layers.
constexpr std::array<std::string_view, 1> kLayeredModules{"PSD"};

// Formats that hold one picture at several sizes: the largest is the picture.
constexpr std::string_view kIconModule{"ICON"};

// How much of the start of a file tells whether it is text.
constexpr std::size_t kTextSniffBytes = 4096;

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string DescriptorPath(int descriptor) {
  return "/proc/self/fd/" + std::to_string(descriptor);
}

ExceptionPtr NewException() {
  return ExceptionPtr(MagickCore::AcquireExceptionInfo(), MagickCore::DestroyExceptionInfo);
}

ImageInfoPtr InfoNamed(const std::string& name) {
  ImageInfoPtr info(MagickCore::AcquireImageInfo(), MagickCore::DestroyImageInfo);
  MagickCore::CopyMagickString(info->filename, name.c_str(), MaxTextExtent);
  return info;
}

// The format the library finds in the file's first bytes, read through the descriptor; "" when
// they match none.
std::string FormatByContent(int descriptor) {
  ImageInfoPtr info = InfoNamed(DescriptorPath(descriptor));
  ExceptionPtr exception = NewException();
  MagickCore::SetImageInfo(info.get(), 0, exception.get());
  return info->magick;
}

// The format the file's name ends in, as the library takes it when the content says nothing:
// only formats read from a file's content, never the ones that make a picture out of the name
// itself ("name.xc", "name.label").
std::string FormatByName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot + 1);
  if (extension.empty() || extension.size() >= MaxTextExtent) return "";
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ExceptionPtr exception = NewException();
  const MagickCore::MagickInfo* reader = MagickCore::GetMagickInfo(extension.c_str(), exception.get());
  if (reader == nullptr || reader->decoder == nullptr ||
      reader->format_type == MagickCore::ImplicitFormatType) {
    return "";
  }
  return extension;
}

// Whether the file starts as text does: no NUL and no control characters but white space in its
// first bytes (UTF-8 passes; so do Latin-1 and the like).
bool LooksLikeText(int descriptor) {
  std::array<unsigned char, kTextSniffBytes> start{};
  ssize_t got;
  do {
    got = pread(descriptor, start.data(), start.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  return std::all_of(start.begin(), start.begin() + got, [](unsigned char c) {
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  });
}

std::string ModuleOf(const std::string& format) {
  if (format.empty()) return "";
  ExceptionPtr exception = NewException();
  const MagickCore::MagickInfo* reader = MagickCore::GetMagickInfo(format.c_str(), exception.get());
  if (reader == nullptr) return "";
  return reader->magick_module != nullptr ? reader->magick_module : reader->name;
}

std::string DescriptionOf(const std::string& format) {
  ExceptionPtr exception = NewException();
  const MagickCore::MagickInfo* reader = MagickCore::GetMagickInfo(format.c_str(), exception.get());
  const char* description = reader != nullptr ? MagickCore::GetMagickDescription(reader) : nullptr;
  return description != nullptr && *description != '\0' ? description : format;
}

bool MayHoldPages(const std::string& format, const std::string& module) {
  ExceptionPtr exception = NewException();
  const MagickCore::MagickInfo* reader = MagickCore::GetMagickInfo(format.c_str(), exception.get());
  return reader != nullptr && reader->adjoin != MagickCore::MagickFalse &&
         !Contains(kLayeredModules, module);
}

}  // namespace

SourceFile SourceFile::Open(const std::string& path, PageCount count) {
  SourceFile source;
  source.path_ = path;
  const platform::files::FileCheck check =
      platform::files::OpenReadableFile(path.c_str(), source.file_);
  source.problem_ = check.problem;
  if (source.problem_ != SourceProblem::kNone) {
    if (source.problem_ != SourceProblem::kIsFolder) {
      source.problem_detail_ = platform::files::DescribeFileProblem(check);
    }
    return source;
  }
  EnsureMagickInitialised();
  source.Identify();
  if (source.kind_ == SourceKind::kPicture) source.SurveyPages(count);
  return source;
}

std::string SourceFile::LibraryName() const {
  std::string name = DescriptorPath(descriptor());
  if (!format_.empty()) name = format_ + ":" + name;
  // Some readers (icons') decode every frame and keep the first whatever frame the read asks
  // for; a frame named in the file name is the one the library keeps.
  if (picture_frame_ != 0) name += "[" + std::to_string(picture_frame_) + "]";
  return name;
}

void SourceFile::Identify() {
  if (size() == 0) {
    kind_ = SourceKind::kNoPicture;
    detail_ = "the file is empty";
    return;
  }
  if (IsSvgDocument(descriptor())) {
    kind_ = SourceKind::kDrawing;
    format_ = "SVG";
    return;
  }
  // As the library's own read chooses, but by the bytes of the file that was opened: its
  // content first, then its name; a name the content contradicts is not taken.
  format_ = FormatByContent(descriptor());
  const bool by_content = !format_.empty();
  if (!by_content) format_ = FormatByName(path_);
  module_ = ModuleOf(format_);
  // Text that no reader claims by its content is no picture, whatever its name says, unless the
  // name says more: a metadata packet (XMP), or a language refused for safety.
  const bool name_says_more = module_ == kMetadataModule ||
                              Contains(kGhostscriptModules, module_) ||
                              Contains(kInterpreterModules, module_);
  if (!by_content && !name_says_more && LooksLikeText(descriptor())) {
    kind_ = SourceKind::kNotAPicture;
    detail_ = "a text file";
    return;
  }

  if (Contains(kGhostscriptModules, module_)) {
    kind_ = SourceKind::kRefused;
    detail_ = "PostScript and PDF are not read, for safety (" + format_ + ")";
  } else if (module_ == "SVG") {
    // The library takes any XML for SVG; SVG itself was found above.
    kind_ = SourceKind::kNotAPicture;
    detail_ = "an XML document without a drawing";
  } else if (Contains(kInterpreterModules, module_)) {
    kind_ = SourceKind::kRefused;
    detail_ = "drawings and scripts in ImageMagick's own languages are not read, for safety (" +
              format_ + ")";
  } else if (module_ == kMetadataModule) {
    // "ICC Color Profile", "Adobe XML metadata", ...
    kind_ = SourceKind::kNoPicture;
    detail_ = DescriptionOf(format_);
  } else if (Contains(kTextModules, module_)) {
    kind_ = SourceKind::kNotAPicture;
    detail_ = "a text file";
  } else if (module_ == "PNG") {
    if (std::string damage = OverlongAncillaryChunk(descriptor()); !damage.empty()) {
      kind_ = SourceKind::kDamaged;
      detail_ = std::move(damage);
    }
  }
}

void SourceFile::SurveyPages(PageCount count) {
  const bool icon = module_ == kIconModule;
  if (!icon && (count == PageCount::kNotNeeded || !MayHoldPages(format_, module_))) return;
  ImageInfoPtr info = InfoNamed(LibraryName());
  ExceptionPtr exception = NewException();
  ImageListPtr frames(MagickCore::PingImage(info.get(), exception.get()),
                      MagickCore::DestroyImageList);
  if (frames == nullptr) return;
  if (!icon) {
    pages_ = std::max<std::size_t>(1, MagickCore::GetImageListLength(frames.get()));
    return;
  }
  std::size_t largest = 0;
  std::size_t index = 0;
  for (const MagickCore::Image* frame = frames.get(); frame != nullptr; frame = frame->next, ++index) {
    const std::size_t area = frame->columns * frame->rows;
    if (area > largest) {
      largest = area;
      picture_frame_ = index;
    }
  }
}

}  // namespace vellumark
