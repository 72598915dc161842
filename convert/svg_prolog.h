// The part of an XML document before its root element, read by hand rather than by a parser
// that could be made to fetch or expand something: enough to name the root element and to see
// the entities the document declares for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellumark {

// One <!ENTITY name "value"> of a document's internal subset.
struct XmlEntity {
  std::string name;
  std::string value;      // as written, references to other entities included
  bool external = false;  // SYSTEM or PUBLIC: a file libxml2 is not asked to read here
};

enum class PrologEnd {
  kRootElement,  // the root element's start tag follows the prolog
  kNotXml,       // something that no XML prolog holds
  kTextEnds,     // the text ends inside the prolog: more of it is needed to tell
};

struct XmlProlog {
  PrologEnd end = PrologEnd::kNotXml;
  std::string root_name;        // as written, any prefix included
  std::size_t root_offset = 0;  // of the '<' that opens the root element
  std::vector<XmlEntity> entities;
  // Parameter entities declared or used in the internal subset: they can declare entities
  // that `entities` does not list.
  bool parameter_entities = false;
};

// Reads the prolog of `text` (UTF-8, an optional byte-order mark first): the XML declaration,
// comments, processing instructions and a document type with its internal subset.
XmlProlog ReadXmlProlog(std::string_view text);

// `name` without its namespace prefix.
std::string_view LocalName(std::string_view name);

}  // namespace vellumark
