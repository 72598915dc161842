// A document draws files from its own folder and below and nothing else: not by absolute path,
// not by ../, not by file: URL, not through a link that leads out, not from the network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "convert/svg_drawing.h"
#include "tests/convert/test_folder.h"
#include "tests/svg_drawing/svg_test_files.h"

namespace vellumark::testing {
namespace {

std::string Image(int x, const std::string& href) {
  return "<image x=\"" + std::to_string(x) + "\" width=\"20\" height=\"20\" xlink:href=\"" +
         href + "\"/>";
}

TEST(SvgReferences, OnlyFilesInTheDocumentsFolderAreDrawn) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "outside");
  std::filesystem::create_directories(folder / "drawing/sub");
  const std::string red = folder / "outside/red.png";
  WriteSolidPng(red, 255, 0, 0);
  WriteSolidPng(folder / "drawing/blue.png", 0, 0, 255);
  WriteSolidPng(folder / "drawing/sub/green.png", 0, 255, 0);
  ASSERT_EQ(symlink(red.c_str(), (folder / "drawing/link.png").c_str()), 0);

  struct Reference {
    const char* name;
    std::string href;
    int red, green, blue;  // what is drawn when the file is taken
    bool drawn;
  };
  const Reference references[] = {
      {"absolute path", red, 255, 0, 0, false},
      {"../ path", "../outside/red.png", 255, 0, 0, false},
      {"file: URL", "file://" + red, 255, 0, 0, false},
      {"link in the folder to a file outside", "link.png", 255, 0, 0, false},
      {"remote", "http://127.0.0.1:9/red.png", 255, 0, 0, false},
      {"same folder", "blue.png", 0, 0, 255, true},
      {"folder below", "sub/green.png", 0, 255, 0, true},
  };
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.name);
    const std::string path = folder / "drawing/picture.svg";
    WriteWholeFile(path,
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" height=\"20\">" +
                       Image(0, reference.href) + "</svg>");
    const SvgPicture picture = LoadSvgFile(path).Draw(20, 20);
    const std::size_t found = CountColour(picture, reference.red, reference.green, reference.blue);
    if (reference.drawn) {
      EXPECT_EQ(found, 400u);
    } else {
      EXPECT_EQ(found, 0u);
    }
  }
}

}  // namespace
}  // namespace vellumark::testing
