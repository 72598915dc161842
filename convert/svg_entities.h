// How far a document's entity references expand, measured before any parser expands them.
// libxml2 2.9 stops entity loops and the classic "billion laughs", but lets a 50 KB entity
// referenced 20 000 times through: a gigabyte of text that librsvg then takes in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "convert/svg_prolog.h"

namespace vellumark {

// Bytes each declared entity stands for once expanded, by name.
using EntitySizes = std::unordered_map<std::string, std::size_t>;

// The expanded size of every entity `prolog` declares. Throws SvgError when the document's
// references would add more than svg_limits::kMaxEntityExpansion bytes all told, when entities
// refer to each other in a loop or too deeply, or when the document refers to entities that
// only parameter entities could have declared.
EntitySizes CheckEntityExpansion(std::string_view document, const XmlProlog& prolog);

}  // namespace vellumark
