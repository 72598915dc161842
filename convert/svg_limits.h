// The bounds an SVG document keeps to be drawn here. librsvg and libxml2 keep their own (256
// levels of XML nesting, entity loops, a million elements, half a million references while
// drawing); these cover what they leave open: a deep chain of references that overflows the
// drawing's stack, text that takes minutes to lay out, entities that expand to gigabytes.
#pragma once

#include <cstddef>

namespace vellumark::svg_limits {

// A whole file, and what a compressed one unpacks to. Wallpapers and diagrams take a few MB.
constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

// Levels of drawing, counting both elements inside elements and the parts that <use>, patterns,
// masks, clip paths and the like draw in their place. Each level takes librsvg about 8 KB of
// stack; 256 is libxml2's own bound on plain nesting.
constexpr int kMaxDrawingDepth = 256;

// Bytes that entity references may add to a document all told.
constexpr std::size_t kMaxEntityExpansion = std::size_t{1} << 20;

// Bytes of text in one <text> element and in the whole document. librsvg 2.54 lays text out in
// time that grows with the square of a run's length (20 000 characters in one run take half a
// minute) and takes about 0.1 ms a character besides.
constexpr std::size_t kMaxTextElementBytes = 5000;
constexpr std::size_t kMaxTextBytes = 25000;

// The largest side a drawing can have (cairo's image surfaces end at 32767 pixels), and the most
// pixels: a drawing takes eight bytes a pixel while it is made, 512 MB at this bound, and the
// converter's 595-pixel-wide drawings stay below it at any height.
constexpr std::size_t kMaxDrawnSide = 32767;
constexpr std::size_t kMaxDrawnPixels = std::size_t{64} << 20;

// The stack the drawing runs on, whatever thread asks for it: room for kMaxDrawingDepth levels
// many times over.
constexpr std::size_t kDrawingStackBytes = std::size_t{16} << 20;

}  // namespace vellumark::svg_limits
