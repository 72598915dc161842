// The EPS header fix-up. With an arbitrary output name, the title may change only the text of
// its own line: no name may add a header line or change another one. With arbitrary EPS text,
// neither the fix-up nor reading the bounding box may go wrong, and the fix-up still touches
// only the title line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/eps_header.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

// The head of an EPS as the library's writer makes it.
const std::string kHeader =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%Creator: (ImageMagick)\n"
    "%%Title: (/tmp/magick-abc)\n"
    "%%CreationDate: (2026-01-01T00:00:00+00:00)\n"
    "%%BoundingBox: -0 -0 504 378\n"
    "%%HiResBoundingBox: 0 0 504 378\n"
    "%%DocumentData: Clean7Bit\n"
    "%%LanguageLevel: 2\n"
    "%%Pages: 1\n"
    "%%EndComments\n"
    "%%BeginDefaults\n"
    "%%EndDefaults\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// Every line but the title line stays as it was, and there are as many lines as before.
void CheckOnlyTheTitleLineChanged(const std::string& before, const std::string& after,
                                  const std::string& expected_title) {
  const std::vector<std::string> old_lines = Lines(before);
  const std::vector<std::string> new_lines = Lines(after);
  FUZZ_CHECK(old_lines.size() == new_lines.size());
  int changed = 0;
  for (std::size_t i = 0; i < old_lines.size(); ++i) {
    if (old_lines[i] == new_lines[i]) continue;
    ++changed;
    FUZZ_CHECK(old_lines[i].rfind("%%Title:", 0) == 0);
    // A line that ended in a carriage return keeps it.
    const bool cr = !old_lines[i].empty() && old_lines[i].back() == '\r';
    FUZZ_CHECK(new_lines[i] == expected_title + (cr ? "\r" : ""));
  }
  FUZZ_CHECK(changed <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  const bool name_only = input.Take<std::uint8_t>() % 2 == 0;
  const std::string text = input.TakeRest();

  if (name_only) {
    std::string eps = kHeader;
    FUZZ_CHECK(vellumark::ReplaceTitle(eps, text));
    const std::string title = "%%Title: (" + vellumark::TitleText(text) + ")";
    for (const char c : title) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    CheckOnlyTheTitleLineChanged(kHeader, eps, title);
    const auto box = vellumark::ReadBoundingBox(eps);
    FUZZ_CHECK(box && box->left == 0 && box->bottom == 0 && box->right == 504 && box->top == 378);
    return 0;
  }
  std::string eps = text;
  if (vellumark::ReplaceTitle(eps, "photo.png.EPS2")) {
    CheckOnlyTheTitleLineChanged(text, eps, "%%Title: (photo.png.EPS2)");
  } else {
    FUZZ_CHECK(eps == text);
  }
  (void)vellumark::ReadBoundingBox(text);
  return 0;
}
