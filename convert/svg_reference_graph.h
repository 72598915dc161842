// The parts of an SVG document that can be drawn in another's place (the root element and every
// element with an id), with how many levels of drawing lie between them, for the depth drawing
// the whole takes and for loops of references.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace vellumark {

// A graph of a document's parts: an edge says that drawing one part draws another, so many
// levels deeper. Built during one pass over the elements, then asked once.
class SvgReferenceGraph {
 public:
  // A new part, `id` empty for the root element without one. A later element with an id that
  // is already taken is a part of its own, but references find the first, as librsvg's do.
  std::size_t AddPart(const std::string& id);

  // Drawing `part` goes at least `levels` deep within its own elements.
  void Reach(std::size_t part, int levels);
  // `inner` lies `levels` below the start of `outer`, inside it.
  void Contain(std::size_t outer, std::size_t inner, int levels);
  // An element `levels` below the start of `part` draws the part named `target_id`.
  void Refer(std::size_t part, const std::string& target_id, int levels);

  // How many levels deep drawing `part` goes. Throws SvgError when references go round in a
  // loop anywhere below it, or when the depth passes svg_limits::kMaxDrawingDepth.
  int DrawingDepth(std::size_t part) const;

 private:
  struct Edge {
    std::size_t target;  // a part, or kByName with the name in `target_id`
    std::string target_id;
    int levels;
  };
  static constexpr std::size_t kByName = static_cast<std::size_t>(-1);

  std::size_t Resolve(const Edge& edge) const;

  std::vector<std::string> ids_;
  std::vector<int> reach_;
  std::vector<std::vector<Edge>> edges_;
  std::unordered_map<std::string, std::size_t> by_id_;
};

}  // namespace vellumark
