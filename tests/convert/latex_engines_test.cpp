// The outputs as LaTeX authors use them, through the real TeX engines: latex with dvips and the
// EPS, pdflatex with epstopdf's conversion rule for the EPS, and pdflatex with the PDF copy. Each
// page is rendered and must show the picture at its natural size (the bounding box, in big
// points) exactly where the page layout puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using Command = std::vector<std::string>;

// White space around the picture on every side, in big points (pixels at 72 dots per inch).
constexpr int kMargin = 72;

struct Engine {
  const char* name;
  const char* preamble;        // what this engine needs, after graphicx
  const char* picture_suffix;  // added to the source's name in \includegraphics
  std::vector<Command> commands;
  const char* result;  // the file a reader would print
};

void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

// A page with the picture's top-left corner kMargin from the page's top-left corner.
std::string Document(const Engine& engine, const std::string& picture, int width, int height) {
  auto bp = [](int value) { return std::to_string(value) + "bp"; };
  return std::string("\\documentclass{article}\n\\usepackage{graphicx}\n") + engine.preamble +
         "\n\\setlength{\\paperwidth}{" + bp(width + 2 * kMargin) + "}\n" +
         "\\setlength{\\paperheight}{" + bp(height + 2 * kMargin) + "}\n" +
         "\\setlength{\\hoffset}{-1in}\\setlength{\\voffset}{-1in}\n" +
         "\\setlength{\\oddsidemargin}{" + bp(kMargin) + "}\\setlength{\\topmargin}{" +
         bp(kMargin) + "}\n" + "\\setlength{\\headheight}{0pt}\\setlength{\\headsep}{0pt}\n" +
         "\\setlength{\\textwidth}{" + bp(width) + "}\\setlength{\\textheight}{" +
         bp(height + kMargin) + "}\n" + "\\pagestyle{empty}\n\\begin{document}\n" +
         "\\noindent\\includegraphics{" + picture + "}\n\\end{document}\n";
}

struct Bounds {
  std::size_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// The smallest rectangle that holds every pixel that is not white.
Bounds InkBounds(const Magick::Image& page) {
  Magick::Image copy = page;
  const std::size_t width = copy.columns(), height = copy.rows();
  std::vector<unsigned char> rgb(width * height * 3);
  copy.write(0, 0, width, height, "RGB", Magick::CharPixel, rgb.data());
  Bounds bounds{width, height, 0, 0};
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const unsigned char* p = &rgb[(y * width + x) * 3];
      if (std::min({p[0], p[1], p[2]}) >= 240) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                std::max(bounds.bottom, y + 1)};
    }
  }
  return bounds;
}

const Command kLatex{"latex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                     "page.tex"};
const Command kDvips{"dvips", "-q", "page.dvi", "-o", "page.ps"};
// The conversion rule runs repstopdf, which restricted shell escape allows.
const Command kPdfLatexRestricted{"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                  "-shell-restricted", "page.tex"};
const Command kPdfLatex{"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                        "-no-shell-escape", "page.tex"};

const Engine kEngines[] = {
    {"latex_dvips_eps", "\\AtBeginDvi{\\special{papersize=\\the\\paperwidth,\\the\\paperheight}}",
     ".EPS2", {kLatex, kDvips}, "page.ps"},
    {"pdflatex_epstopdf_rule",
     "\\pdfpagewidth=\\paperwidth \\pdfpageheight=\\paperheight\n\\usepackage{epstopdf}\n"
     "\\epstopdfDeclareGraphicsRule{.EPS2}{pdf}{.pdf}{repstopdf --outfile=\\OutputFile\\space #1}",
     ".EPS2", {kPdfLatexRestricted}, "page.pdf"},
    {"pdflatex_pdf_copy", "\\pdfpagewidth=\\paperwidth \\pdfpageheight=\\paperheight", ".pdf",
     {kPdfLatex}, "page.pdf"},
};

class LatexEngines : public ::testing::TestWithParam<Engine> {};

TEST_P(LatexEngines, PrintThePictureAtItsSizeAndPlace) {
  const Engine& engine = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / "photo.jpg";
  testing::ColourfulPicture(200, 150).write(source);
  const ConversionReport report = ConvertToEps2AndPdf(source, ColourMode::kColour);
  ASSERT_TRUE(report.written()) << ExplainFailure(report);
  const auto box = testing::BoundingBoxOf(testing::ReadWholeFile(report.output_path));
  ASSERT_TRUE(box);
  const int width = (*box)[2] - (*box)[0];
  const int height = (*box)[3] - (*box)[1];

  testing::WriteWholeFile(folder / "page.tex",
                          Document(engine, std::string("photo.jpg") + engine.picture_suffix,
                                   width, height));
  for (const Command& command : engine.commands) {
    const testing::ProgramResult run = testing::RunProgram(command, folder.path());
    ASSERT_EQ(run.status, 0) << command[0] << " failed:\n"
                             << run.out << run.err << testing::ReadWholeFile(folder / "page.log");
  }

  // At 72 dots per inch a pixel is a big point.
  const Magick::Image page = testing::RenderWithGhostscript(folder / engine.result, 72);
  EXPECT_EQ(page.columns(), static_cast<std::size_t>(width + 2 * kMargin));
  EXPECT_EQ(page.rows(), static_cast<std::size_t>(height + 2 * kMargin));
  const Bounds ink = InkBounds(page);
  const auto near = [](std::size_t value, int expected) {
    return std::abs(static_cast<int>(value) - expected) <= 1;
  };
  EXPECT_TRUE(near(ink.left, kMargin) && near(ink.top, kMargin) &&
              near(ink.right, kMargin + width) && near(ink.bottom, kMargin + height))
      << "picture drawn at " << ink.left << "," << ink.top << " to " << ink.right << ","
      << ink.bottom << " instead of " << kMargin << "," << kMargin << " to " << kMargin + width
      << "," << kMargin + height;

  // The picture itself, not a box with its name: the EPS as Ghostscript shows it on its own.
  Magick::Image picture = page;
  picture.crop(Magick::Geometry(width, height, kMargin, kMargin));
  picture.page(Magick::Geometry(0, 0));
  EXPECT_GT(testing::Psnr(picture, testing::RenderEps(report.output_path, 72)), 30.0);
}

INSTANTIATE_TEST_SUITE_P(Table, LatexEngines, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumark
