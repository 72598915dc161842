// Documents built to exhaust the drawing (deep nesting, reference loops and chains, expanding
// entities, text that takes minutes to lay out, compressed bombs) are refused with a reason,
// whatever the file is called, and never crash or hang.
#include <gtest/gtest.h>

#include <string>

#include "convert/svg_drawing.h"
#include "tests/convert/test_folder.h"
#include "tests/svg_drawing/svg_test_files.h"

namespace vellumark::testing {
namespace {

const std::string kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"10\" height=\"10\">";

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

std::string NestedGroups(int levels) {
  return kOpen + Repeat("<g>", levels) + "<rect width=\"5\" height=\"5\"/>" +
         Repeat("</g>", levels) + "</svg>";
}

// Each <use> draws the one before it: one level more of librsvg's recursion for each.
std::string UseChain(int length) {
  std::string svg = kOpen + "<defs><rect id=\"u0\" width=\"5\" height=\"5\"/>";
  for (int i = 1; i < length; ++i) {
    svg += "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i - 1) +
           "\"/>";
  }
  return svg + "</defs><use xlink:href=\"#u" + std::to_string(length - 1) + "\"/></svg>";
}

std::string WithEntities(const std::string& declarations, const std::string& body) {
  return "<?xml version=\"1.0\"?><!DOCTYPE svg [" + declarations + "]>" + kOpen + body +
         "</svg>";
}

std::string BillionLaughs() {
  std::string declarations = "<!ENTITY lol0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    declarations += "<!ENTITY lol" + std::to_string(i) + " \"" +
                    Repeat("&lol" + std::to_string(i - 1) + ";", 10) + "\">";
  }
  return WithEntities(declarations, "<text y=\"5\">&lol9;</text>");
}

struct BoundCase {
  const char* name;
  std::string document;
  const char* reason;  // part of the message
};

TEST(SvgBounds, RefusedWithTheReason) {
  const BoundCase cases[] = {
      {"20000 nested groups", NestedGroups(20000), "nested more than 256 levels"},
      {"a chain of 1000 uses", UseChain(1000), "more than 256 levels deep"},
      {"250 nested groups drawn by a chain of 10 uses",
       kOpen + "<defs><g id=\"deep\">" + Repeat("<g>", 250) + Repeat("</g>", 250) +
           "</g></defs>" +
           [] {
             std::string uses = "<use id=\"c0\" xlink:href=\"#deep\"/>";
             for (int i = 1; i < 10; ++i) {
               uses += "<use id=\"c" + std::to_string(i) + "\" xlink:href=\"#c" +
                       std::to_string(i - 1) + "\"/>";
             }
             return uses;
           }() + "</svg>",
       "more than 256 levels deep"},
      {"two uses drawing each other",
       kOpen + "<g id=\"a\"><use xlink:href=\"#b\"/></g><g id=\"b\"><use xlink:href=\"#a\"/></g>"
           "</svg>",
       "refers to itself in a loop (#a, #b, back to #a)"},
      {"a group that uses itself", kOpen + "<g id=\"g\"><use href=\"#g\"/></g></svg>",
       "refers to itself in a loop"},
      {"a pattern filled with itself",
       kOpen + "<defs><pattern id=\"p\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\">"
           "<rect width=\"5\" height=\"5\" style=\"fill: url('#p')\"/></pattern></defs>"
           "<rect width=\"10\" height=\"10\" fill=\"url(#p)\"/></svg>",
       "refers to itself in a loop (#p"},
      {"gradients inheriting from each other",
       kOpen + "<linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\" "
           "xlink:href=\"#a\"/><rect width=\"5\" height=\"5\" fill=\"url(#a)\"/></svg>",
       "loop"},
      {"billion laughs", BillionLaughs(), "entities would expand to more than 1 MB"},
      {"an entity of 50 KB used 40 times",
       WithEntities("<!ENTITY big \"" + std::string(50000, 'x') + "\">",
                    "<desc>" + Repeat("&big;", 40) + "</desc>"),
       "entities would expand to more than 1 MB"},
      {"an entity made of itself", WithEntities("<!ENTITY a \"x&a;\">", "<desc>&a;</desc>"),
       "entities refer to themselves"},
      {"entities hidden in a parameter entity",
       WithEntities("<!ENTITY % p \"<!ENTITY big 'xxxx'>\"> %p;", "<desc>&big;</desc>"),
       "parameter entities"},
      {"6000 characters in one text",
       kOpen + "<text y=\"5\">" + std::string(6000, 'y') + "</text></svg>",
       "more than 5000 characters of text in one text element"},
      {"text made long by an entity",
       WithEntities("<!ENTITY w \"" + std::string(1000, 'w') + "\">",
                    "<text y=\"5\"><tspan>" + Repeat("&w;", 6) + "</tspan></text>"),
       "in one text element"},
      {"30000 characters over several texts",
       kOpen + Repeat("<text y=\"5\">" + std::string(4000, 'y') + "</text>", 8) + "</svg>",
       "more than 25000 characters of text"},
      {"XML that is not well-formed", kOpen + "<g></svg>", "not well-formed XML (line 1"},
      {"plain text", "just some words", "not an SVG drawing"},
      {"UTF-16", std::string("\xFF\xFE<\0s\0v\0g\0/\0>\0", 14), "UTF-16"},
  };
  TestFolder folder;
  for (const BoundCase& c : cases) {
    // A name that says PNG: the content decides.
    const std::string path = folder / "deep_as.png";
    WriteWholeFile(path, c.document);
    try {
      const SvgDocument document = LoadSvgFile(path);
      document.Draw(10, 10);
      ADD_FAILURE() << c.name << ": drawn";
    } catch (const SvgError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

TEST(SvgBounds, NestingJustWithinTheBoundsIsDrawn) {
  TestFolder folder;
  const std::string path = folder / "a.svg";
  for (const std::string& document : {NestedGroups(250), UseChain(200)}) {
    WriteWholeFile(path, document);
    EXPECT_EQ(CountColour(LoadSvgFile(path).Draw(10, 10), 0, 0, 0), 25u);
  }
}

TEST(SvgBounds, LibrsvgsOwnBoundOnReferencesComesBackInWords) {
  // Thirty levels of two uses each: shallow, but 2^30 parts drawn.
  std::string svg = kOpen + "<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>";
  for (int i = 1; i < 30; ++i) {
    svg += "<g id=\"u" + std::to_string(i) + "\"><use xlink:href=\"#u" + std::to_string(i - 1) +
           "\"/><use xlink:href=\"#u" + std::to_string(i - 1) + "\"/></g>";
  }
  svg += "</defs><use xlink:href=\"#u29\"/></svg>";
  TestFolder folder;
  WriteWholeFile(folder / "a.svg", svg);
  const SvgDocument document = LoadSvgFile(folder / "a.svg");
  try {
    document.Draw(10, 10);
    ADD_FAILURE() << "drawn";
  } catch (const SvgError& error) {
    EXPECT_STREQ(error.what(), "the drawing draws its parts by reference more than 500 000 times");
  }
}

TEST(SvgBounds, CompressedDrawingsUnpackWithinALimit) {
  TestFolder folder;
  const std::string bomb = kOpen + "<!--" + std::string((std::size_t{64} << 20) + 1, ' ') +
                           "--></svg>";
  WriteWholeFile(folder / "bomb.svgz", Gzipped(bomb));
  EXPECT_TRUE(IsSvgFile(folder / "bomb.svgz"));
  try {
    LoadSvgFile(folder / "bomb.svgz");
    ADD_FAILURE() << "loaded";
  } catch (const SvgError& error) {
    EXPECT_STREQ(error.what(), "the drawing unpacks to more than 64 MB");
  }
  const std::string packed = Gzipped(NestedGroups(3));
  WriteWholeFile(folder / "cut.svgz", packed.substr(0, packed.size() - 12));
  EXPECT_THROW(LoadSvgFile(folder / "cut.svgz"), SvgError);
}

}  // namespace
}  // namespace vellumark::testing
