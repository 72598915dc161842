#include "convert/svg_drawing.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

#include "convert/svg_bytes.h"
#include "convert/svg_entities.h"
#include "convert/svg_limits.h"
#include "convert/svg_pixels.h"
#include "convert/svg_prolog.h"
#include "convert/svg_stack.h"
#include "convert/svg_structure.h"

namespace vellumark {

struct SvgDocument::Handle {
  explicit Handle(RsvgHandle* librsvg) : librsvg(librsvg) {}
  ~Handle() { g_object_unref(librsvg); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  RsvgHandle* librsvg;
  // A librsvg handle draws for one caller at a time.
  std::mutex drawing;
};

namespace {

// Owns a GLib object reference or a GError for the length of a scope.
template <typename T, void (*Free)(T*)>
class GOwned {
 public:
  explicit GOwned(T* p = nullptr) : p_(p) {}
  ~GOwned() {
    if (p_) Free(p_);
  }
  GOwned(const GOwned&) = delete;
  GOwned& operator=(const GOwned&) = delete;
  T* get() const { return p_; }
  T** out() { return &p_; }

 private:
  T* p_;
};
void UnrefObject(GObject* object) { g_object_unref(object); }
void UnrefStream(GInputStream* stream) { UnrefObject(G_OBJECT(stream)); }
void UnrefFile(GFile* file) { UnrefObject(G_OBJECT(file)); }
using OwnedError = GOwned<GError, g_error_free>;
using OwnedStream = GOwned<GInputStream, UnrefStream>;
using OwnedFile = GOwned<GFile, UnrefFile>;

// librsvg's words for the bounds it keeps itself, in ours.
std::string Explain(const std::string& librsvg_message, const char* failed) {
  if (librsvg_message.find("referenced elements") != std::string::npos) {
    return "the drawing draws its parts by reference more than 500 000 times";
  }
  if (librsvg_message.find("XML elements") != std::string::npos) {
    return "the drawing has more than a million elements";
  }
  return std::string(failed) + ": " + librsvg_message;
}

std::string MessageOf(const GError* error) {
  return error && error->message ? error->message : "no reason given";
}

// The checks librsvg leaves to its caller, on the bytes it is about to read.
void CheckBounds(std::string_view document) {
  // The checks read UTF-8 (and its ASCII subsets); a document in UTF-16 is told apart by a
  // byte-order mark or by the zero bytes of its first characters.
  if (document.size() >= 2 && (document.substr(0, 2) == "\xFF\xFE" ||
                               document.substr(0, 2) == "\xFE\xFF" || document[0] == '\0' ||
                               document[1] == '\0')) {
    throw SvgError("the drawing is written in UTF-16, which is not read here");
  }
  const XmlProlog prolog = ReadXmlProlog(document);
  if (prolog.end != PrologEnd::kRootElement) throw SvgError("the file is not an SVG drawing");
  const EntitySizes entities = CheckEntityExpansion(document, prolog);
  CheckSvgStructure(document, entities);
}

// A length of the document's own size in pixels at librsvg's 96 pixels an inch; nothing for
// units that need the document's fonts.
std::optional<double> LengthInPixels(const RsvgLength& length) {
  switch (length.unit) {
    case RSVG_UNIT_PX: return length.length;
    case RSVG_UNIT_IN: return length.length * 96;
    case RSVG_UNIT_CM: return length.length * 96 / 2.54;
    case RSVG_UNIT_MM: return length.length * 96 / 25.4;
    case RSVG_UNIT_PT: return length.length * 96 / 72;
    case RSVG_UNIT_PC: return length.length * 96 / 6;
    default: return std::nullopt;
  }
}

// The size rsvg-convert takes as the document's own: its width and height when both are
// lengths; the view box's proportions where either is a percentage; else the extent of what
// it draws.
SvgSize NaturalSize(RsvgHandle* handle) {
  SvgSize size;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height)) return size;
  gboolean has_width = FALSE, has_height = FALSE, has_view_box = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle view_box{};
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_view_box, &view_box);
  if (has_view_box) {
    if (view_box.width <= 0 || view_box.height <= 0) return {};
    const bool width_relative = width.unit == RSVG_UNIT_PERCENT;
    const bool height_relative = height.unit == RSVG_UNIT_PERCENT;
    if (width_relative && height_relative) return {view_box.width, view_box.height};
    if (const std::optional<double> w = LengthInPixels(width); w && height_relative) {
      return {*w, *w * view_box.height / view_box.width};
    }
    if (const std::optional<double> h = LengthInPixels(height); h && width_relative) {
      return {*h * view_box.width / view_box.height, *h};
    }
  }
  const RsvgRectangle unit{0, 0, 1, 1};
  RsvgRectangle ink{}, logical{};
  OwnedError error;
  if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &unit, &ink, &logical, error.out())) {
    throw SvgError(Explain(MessageOf(error.get()), "the drawing cannot be measured"));
  }
  return {ink.width, ink.height};
}

// The scale for each axis that fills width x height with a document of `size`. A size that
// keeps the document's proportions up to whole pixels gets one scale, the smaller, with the
// other side's product formed as rsvg-convert forms it.
std::pair<double, double> DrawingScale(const SvgSize& size, double width, double height) {
  const double fitted_height = size.height * width / size.width;
  const double fitted_width = size.width * height / size.height;
  if (std::abs(fitted_height - height) < 1 && fitted_height <= height) {
    return {width / size.width, fitted_height / size.height};
  }
  if (std::abs(fitted_width - width) < 1) return {fitted_width / size.width, height / size.height};
  return {width / size.width, height / size.height};
}

}  // namespace

SvgDocument::SvgDocument(std::unique_ptr<Handle> handle, SvgSize size)
    : handle_(std::move(handle)), size_(size) {}
SvgDocument::~SvgDocument() = default;
SvgDocument::SvgDocument(SvgDocument&& other) noexcept = default;
SvgDocument& SvgDocument::operator=(SvgDocument&& other) noexcept = default;

SvgDocument SvgDocument::Load(int fd, const std::string& path) {
  const std::string document = ReadSvgDocumentBytes(fd);
  CheckBounds(document);
  // The bytes are read before the handle is made and the handle is made before they go, so the
  // stream can borrow them.
  OwnedStream stream(g_memory_input_stream_new_from_data(document.data(),
                                                         static_cast<gssize>(document.size()),
                                                         nullptr));
  // Without the unlimited flag librsvg keeps its own bounds; the base file is what limits the
  // files the document may take to its own folder and below.
  OwnedFile base(g_file_new_for_path(path.c_str()));
  std::unique_ptr<Handle> handle;
  SvgSize size;
  RunWithStack(svg_limits::kDrawingStackBytes, [&] {
    OwnedError error;
    RsvgHandle* librsvg = rsvg_handle_new_from_stream_sync(
        stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, error.out());
    if (librsvg == nullptr) {
      throw SvgError(Explain(MessageOf(error.get()), "the drawing cannot be read"));
    }
    handle = std::make_unique<Handle>(librsvg);
    // rsvg-convert's resolution: the size of a document measured in inches, millimetres or
    // points comes out as it says.
    rsvg_handle_set_dpi(librsvg, 96);
    size = NaturalSize(librsvg);
  });
  if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) &&
        std::isfinite(size.height))) {
    throw SvgError("the drawing has no size");
  }
  return SvgDocument(std::move(handle), size);
}

SvgPicture SvgDocument::Draw(std::size_t width, std::size_t height) const {
  if (width == 0 || height == 0) throw SvgError("a drawing needs at least one pixel a side");
  if (width > svg_limits::kMaxDrawnSide || height > svg_limits::kMaxDrawnSide) {
    throw SvgError("the drawing would be " + std::to_string(width) + " × " +
                   std::to_string(height) + " pixels; at most " +
                   std::to_string(svg_limits::kMaxDrawnSide) + " pixels a side can be drawn");
  }
  if (width * height > svg_limits::kMaxDrawnPixels) {
    throw SvgError("the drawing would be " + std::to_string(width) + " × " +
                   std::to_string(height) + " pixels; at most " +
                   std::to_string(svg_limits::kMaxDrawnPixels >> 20) +
                   " million pixels can be drawn at once");
  }
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw SvgError("there is no memory to draw the drawing at " + std::to_string(width) + " × " +
                   std::to_string(height) + " pixels");
  }
  cairo_t* cairo = cairo_create(surface);
  const auto [scale_x, scale_y] =
      DrawingScale(size_, static_cast<double>(width), static_cast<double>(height));
  cairo_scale(cairo, scale_x, scale_y);
  const RsvgRectangle viewport{0, 0, size_.width, size_.height};
  bool drawn = false;
  std::string failure;
  {
    std::lock_guard<std::mutex> lock(handle_->drawing);
    RunWithStack(svg_limits::kDrawingStackBytes, [&] {
      OwnedError error;
      drawn = rsvg_handle_render_document(handle_->librsvg, cairo, &viewport, error.out());
      if (!drawn) failure = MessageOf(error.get());
    });
  }
  cairo_destroy(cairo);
  cairo_surface_flush(surface);
  if (!drawn) {
    cairo_surface_destroy(surface);
    throw SvgError(Explain(failure, "the drawing cannot be drawn"));
  }
  SvgPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(width * height * 4);
  const unsigned char* rows = cairo_image_surface_get_data(surface);
  const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  for (std::size_t y = 0; y < height; ++y) {
    UnpremultiplyRow(reinterpret_cast<const std::uint32_t*>(rows + y * stride),
                     picture.rgba.data() + y * width * 4, width);
  }
  cairo_surface_destroy(surface);
  return picture;
}

std::size_t SvgHeightForWidth(const SvgSize& size, std::size_t width) {
  if (!(size.width > 0 && size.height > 0)) return 1;
  // rsvg-convert rounds up, so that a partly covered last row is kept.
  const double height = std::ceil(size.height * static_cast<double>(width) / size.width);
  if (!(height >= 1)) return 1;
  if (height > 1e15) return static_cast<std::size_t>(1e15);
  return static_cast<std::size_t>(height);
}

}  // namespace vellumark

// GCC says it builds for AddressSanitizer with a macro, clang 14 only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUMARK_SVG_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VELLUMARK_SVG_LEAK_CHECKED)
// What the leak checker is not to report from the libraries below, in every program that draws
// SVG: fontconfig's caches, filled once on the first text laid out (the same few KB however many
// drawings follow), and librsvg 2.54's copy of each entity a document declares, which it never
// frees (about 100 bytes an entity per load). Nothing allocated by our own code matches.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:xmlParseEntityValue\n";
}

// Without this, the leak check ends the error output of every program that met one of those
// leaks with a table of the suppressions it used; a person (and a test) reading that output
// is to see only the program's own words and real leaks.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
