#include "convert/pdf_copy.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "convert/eps_header.h"
#include "convert/eps_picture.h"

namespace vellumark {

namespace {

// The first error the PDF library reported while one document was made.
struct LibraryError {
  HPDF_STATUS code = HPDF_OK;
  HPDF_STATUS detail = 0;
};

void RecordError(HPDF_STATUS code, HPDF_STATUS detail, void* user_data) {
  auto* error = static_cast<LibraryError*>(user_data);
  if (error->code == HPDF_OK) *error = {code, detail};
}

struct DocumentRelease {
  void operator()(HPDF_Doc document) const { HPDF_Free(document); }
};
using Document = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocumentRelease>;

PdfCopy Failed(std::string error) { return {false, "", std::move(error)}; }

PdfCopy LibraryFailed(const LibraryError& error) {
  switch (error.code) {
    case HPDF_PAGE_INVALID_SIZE:
      return Failed("the picture is too large for a PDF page (at most " +
                    std::to_string(HPDF_MAX_PAGE_SIZE) + " points a side)");
    case HPDF_FAILD_TO_ALLOC_MEM:
      return Failed("out of memory");
    default:
      char text[64];
      std::snprintf(text, sizeof text, "the PDF library failed (error 0x%04X, detail %u)",
                    static_cast<unsigned>(error.code), static_cast<unsigned>(error.detail));
      return Failed(text);
  }
}

// Copies the document out of the library's memory stream.
bool ReadDocument(HPDF_Doc document, std::string& bytes) {
  bytes.resize(HPDF_GetStreamSize(document));
  std::size_t done = 0;
  while (done < bytes.size()) {
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size() - done);
    const HPDF_STATUS status = HPDF_ReadFromStream(
        document, reinterpret_cast<HPDF_BYTE*>(bytes.data() + done), &size);
    done += size;
    if (status != HPDF_OK && status != HPDF_STREAM_EOF) return false;
    if (size == 0) break;
  }
  return done == bytes.size();
}

bool Contains(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(),
                     std::boyer_moore_horspool_searcher(part.begin(), part.end())) != text.end();
}

}  // namespace

PdfCopy MakePdfCopy(std::string_view eps, std::size_t columns, std::size_t rows) {
  const std::optional<BoundingBox> box = ReadBoundingBox(eps);
  if (!box || box->right <= box->left || box->top <= box->bottom) {
    return Failed("the EPS has no usable bounding box");
  }
  const std::optional<EpsPicture> picture = FindEpsPicture(eps, columns, rows);
  if (!picture) return Failed("the EPS holds no JPEG picture of the expected size");

  LibraryError error;
  Document document(HPDF_New(RecordError, &error));
  if (!document) return Failed("out of memory");
  HPDF_Doc pdf = document.get();
  HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "Vellumark");
  HPDF_Page page = HPDF_AddPage(pdf);
  HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(box->right - box->left));
  HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(box->top - box->bottom));
  // The library keeps JPEG data as it is, behind a DCTDecode filter, and derives the colour space
  // (with the inverted decode of Adobe CMYK) from the data's own header.
  HPDF_Image image = HPDF_LoadJpegImageFromMem(
      pdf, reinterpret_cast<const HPDF_BYTE*>(picture->jpeg.data()),
      static_cast<HPDF_UINT>(picture->jpeg.size()));
  // Both PDF and PostScript count up from the lower-left corner.
  if (image != nullptr) {
    HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(picture->x - box->left),
                        static_cast<HPDF_REAL>(picture->y - box->bottom),
                        static_cast<HPDF_REAL>(picture->width),
                        static_cast<HPDF_REAL>(picture->height));
  }
  if (error.code == HPDF_OK) HPDF_SaveToStream(pdf);
  if (error.code != HPDF_OK || image == nullptr) return LibraryFailed(error);

  PdfCopy copy;
  if (!ReadDocument(pdf, copy.bytes)) return LibraryFailed(error);
  if (!Contains(copy.bytes, picture->jpeg)) {
    return Failed("the PDF library did not keep the JPEG data as it is");
  }
  copy.ok = true;
  return copy;
}

}  // namespace vellumark
