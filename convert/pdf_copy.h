// The PDF copy of a written EPS, for pdfLaTeX, LuaLaTeX and XeLaTeX, which take PDF pictures as
// they are but EPS ones only through a conversion step.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumark {

struct PdfCopy {
  bool ok = false;
  std::string bytes;  // the PDF file when ok
  std::string error;  // what went wrong when !ok
};

// Makes a one-page PDF that shows what the EPS shows: the page is the EPS's bounding box and the
// picture fills the rectangle the EPS draws it in. The picture is the EPS's own JPEG data,
// embedded as it is: nothing is decoded or compressed again. `columns` and `rows` are the
// picture's size in pixels. Fails when the EPS does not hold such a picture or the PDF library
// reports an error.
PdfCopy MakePdfCopy(std::string_view eps, std::size_t columns, std::size_t rows);

}  // namespace vellumark
