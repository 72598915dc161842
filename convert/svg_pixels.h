// cairo's premultiplied pixels as the 8-bit red, green, blue, alpha rows a drawing hands out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellumark {

// `count` pixels of cairo's ARGB32 (premultiplied, one native-endian word each) to
// straight RGBA bytes, rounded as cairo's own PNG writer rounds, so that a drawing is byte for
// byte the PNG rsvg-convert writes.
void UnpremultiplyRow(const std::uint32_t* argb, std::uint8_t* rgba, std::size_t count);

}  // namespace vellumark
