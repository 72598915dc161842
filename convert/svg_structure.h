// One pass over a document's elements before librsvg sees it, for what librsvg would only find
// out by overflowing its stack or by taking minutes: how deep drawing it goes (elements inside
// elements, and the parts that references draw in their place), whether references go round in
// a loop, and how much text it lays out.
#pragma once

#include <string_view>

#include "convert/svg_entities.h"

namespace vellumark {

// Throws SvgError naming the bound `document` breaks, or saying why it is not well-formed XML.
// `entities` are the sizes CheckEntityExpansion found.
void CheckSvgStructure(std::string_view document, const EntitySizes& entities);

}  // namespace vellumark
