#include "convert/svg_structure.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "convert/svg_drawing.h"
#include "convert/svg_limits.h"
#include "convert/svg_prolog.h"
#include "convert/svg_reference_graph.h"

namespace vellumark {

namespace {

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// Elements whose href draws the element it names in their place, or takes its content.
// Links (<a>) and animations name elements without drawing them.
bool HrefDraws(std::string_view element) {
  static constexpr std::array<std::string_view, 8> kDrawing = {
      "use", "pattern", "linearGradient", "radialGradient", "filter", "feImage", "textPath",
      "tref"};
  for (std::string_view name : kDrawing) {
    if (element == name) return true;
  }
  return false;
}

// Animations are not drawn by librsvg, and their values name paints that are never used.
bool IsAnimation(std::string_view element) {
  return element == "animate" || element == "set" || element == "animateColor" ||
         element == "animateMotion" || element == "animateTransform";
}

// The ids that "url(#id)" names in an attribute value (fill, clip-path, mask, filter, marker,
// style...). References to other files are librsvg's to allow or refuse.
template <typename Found>
void ForEachUrlId(std::string_view value, Found found) {
  for (std::size_t at = value.find("url("); at != std::string_view::npos;
       at = value.find("url(", at)) {
    at += 4;
    while (at < value.size() && (value[at] == ' ' || value[at] == '"' || value[at] == '\'')) ++at;
    if (at >= value.size() || value[at] != '#') continue;
    const std::size_t end = value.find_first_of(")\"' ", at + 1);
    const std::size_t stop = end == std::string_view::npos ? value.size() : end;
    if (stop > at + 1) found(value.substr(at + 1, stop - at - 1));
  }
}

// What the structured error handler keeps: libxml2's first error, for the message.
struct FirstError {
  bool seen = false;
  int code = 0;
  int line = 0;
  std::string message;
};

void KeepFirstError(void* data, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(data);
  if (first->seen || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->seen = true;
  first->code = error->code;
  first->line = error->line;
  first->message = error->message ? error->message : "";
  while (!first->message.empty() && first->message.back() == '\n') first->message.pop_back();
}

[[noreturn]] void ThrowXmlError(const FirstError& error) {
  if (error.message.find("Excessive depth") != std::string::npos) {
    throw SvgError("the drawing is nested more than 256 levels deep");
  }
  if (error.code == XML_ERR_ENTITY_LOOP) {
    throw SvgError("the drawing's entities refer to themselves or expand too far");
  }
  if (!error.seen) throw SvgError("the drawing is not well-formed XML");
  throw SvgError("the drawing is not well-formed XML (line " + std::to_string(error.line) +
                 ": " + error.message + ")");
}

// An element open around the reader's position.
struct OpenElement {
  std::size_t part;  // the part it belongs to: its own, or the nearest enclosing one's
  int part_depth;    // the depth at which that part starts
  bool in_text;      // inside a <text>, whose characters librsvg lays out
};

// Walks the elements, feeding the reference graph and counting laid-out text.
class StructureWalk {
 public:
  explicit StructureWalk(const EntitySizes& entities) : entities_(entities) {}

  void Element(xmlTextReaderPtr reader, int depth) {
    CloseTo(depth);
    const std::string_view name = View(xmlTextReaderConstLocalName(reader));
    std::string id;
    std::vector<std::string> drawn;
    const bool href_draws = HrefDraws(name);
    if (!IsAnimation(name)) {
      while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        const std::string_view attribute = View(xmlTextReaderConstLocalName(reader));
        const std::string_view value = View(xmlTextReaderConstValue(reader));
        if (attribute == "id") id = std::string(value);
        if (href_draws && attribute == "href" && value.size() > 1 && value[0] == '#') {
          drawn.emplace_back(value.substr(1));
        }
        ForEachUrlId(value, [&](std::string_view target) { drawn.emplace_back(target); });
      }
      xmlTextReaderMoveToElement(reader);
    }
    OpenElement element{};
    if (open_.empty() || !id.empty()) {
      seen_root_ = true;
      element.part = graph_.AddPart(id);
      element.part_depth = depth;
      if (!open_.empty()) {
        const OpenElement& parent = open_.back();
        graph_.Contain(parent.part, element.part, depth - parent.part_depth);
      }
    } else {
      element.part = open_.back().part;
      element.part_depth = open_.back().part_depth;
    }
    const int levels = depth - element.part_depth + 1;
    graph_.Reach(element.part, levels);
    for (const std::string& target : drawn) graph_.Refer(element.part, target, levels);
    const bool starts_text = name == "text" && (open_.empty() || !open_.back().in_text);
    element.in_text = starts_text || (!open_.empty() && open_.back().in_text);
    if (starts_text) text_element_bytes_ = 0;
    open_.push_back(element);
  }

  void Text(std::size_t bytes, int depth) {
    CloseTo(depth);
    if (open_.empty() || !open_.back().in_text) return;
    text_element_bytes_ += bytes;
    text_bytes_ += bytes;
    if (text_element_bytes_ > svg_limits::kMaxTextElementBytes) {
      throw SvgError("the drawing has more than " +
                     std::to_string(svg_limits::kMaxTextElementBytes) +
                     " characters of text in one text element");
    }
    if (text_bytes_ > svg_limits::kMaxTextBytes) {
      throw SvgError("the drawing has more than " + std::to_string(svg_limits::kMaxTextBytes) +
                     " characters of text");
    }
  }

  void EntityReference(std::string_view name, int depth) {
    const auto found = entities_.find(std::string(name));
    if (found != entities_.end()) Text(found->second, depth);
  }

  void Finish() {
    if (seen_root_) graph_.DrawingDepth(0);
  }

 private:
  void CloseTo(int depth) {
    while (static_cast<int>(open_.size()) > depth) open_.pop_back();
  }

  const EntitySizes& entities_;
  SvgReferenceGraph graph_;
  bool seen_root_ = false;
  std::vector<OpenElement> open_;
  std::size_t text_element_bytes_ = 0;
  std::size_t text_bytes_ = 0;
};

}  // namespace

void CheckSvgStructure(std::string_view document, const EntitySizes& entities) {
  // libxml2 sets itself up on first use without a lock; this makes that first use one.
  static std::once_flag set_up;
  std::call_once(set_up, xmlInitParser);
  // Neither entities nor the document type's files are loaded, and nothing from the network.
  xmlTextReaderPtr reader =
      xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader == nullptr) throw SvgError("the drawing cannot be read");
  FirstError error;
  xmlTextReaderSetStructuredErrorHandler(reader, KeepFirstError, &error);
  StructureWalk walk(entities);
  int status = 0;
  try {
    while ((status = xmlTextReaderRead(reader)) == 1) {
      const int depth = xmlTextReaderDepth(reader);
      switch (xmlTextReaderNodeType(reader)) {
        case XML_READER_TYPE_ELEMENT:
          walk.Element(reader, depth);
          break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
          walk.Text(View(xmlTextReaderConstValue(reader)).size(), depth);
          break;
        case XML_READER_TYPE_ENTITY_REFERENCE:
          walk.EntityReference(View(xmlTextReaderConstName(reader)), depth);
          break;
        default:
          break;
      }
    }
    if (status == 0) walk.Finish();
  } catch (...) {
    xmlFreeTextReader(reader);
    throw;
  }
  xmlFreeTextReader(reader);
  if (status != 0) ThrowXmlError(error);
}

}  // namespace vellumark
