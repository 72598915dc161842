/*
 * Measures how many levels deep a drawing goes once its references are followed, throwing SvgError
 * on a loop. AddPart hands out the indexes that the other calls take; Reach, Contain and Refer
 * record depths and edges, and DrawingDepth walks them from one part. Names are resolved only
 * during that walk, so a part may be referred to before it is added.
 */
#include "convert/svg_reference_graph.h"

#include <algorithm>
#include <string>

#include "convert/svg_drawing.h"
#include "convert/svg_limits.h"

namespace vellumark {

namespace {

constexpr int kTooDeep = svg_limits::kMaxDrawingDepth + 1;

[[noreturn]] void ThrowTooDeep() {
  throw SvgError("the drawing goes more than " + std::to_string(svg_limits::kMaxDrawingDepth) +
                 " levels deep, counting the parts it draws by reference");
}

}  // namespace

std::size_t SvgReferenceGraph::AddPart(const std::string& id) {
  const std::size_t part = ids_.size();
  ids_.push_back(id);
  reach_.push_back(1);
  edges_.emplace_back();
  // With duplicate ids the first part keeps the name, as emplace does not overwrite.
  if (!id.empty()) by_id_.emplace(id, part);
  return part;
}

void SvgReferenceGraph::Reach(std::size_t part, int levels) {
  reach_[part] = std::max(reach_[part], std::min(levels, kTooDeep));
}

void SvgReferenceGraph::Contain(std::size_t outer, std::size_t inner, int levels) {
  edges_[outer].push_back(Edge{inner, {}, levels});
}

void SvgReferenceGraph::Refer(std::size_t part, const std::string& target_id, int levels) {
  edges_[part].push_back(Edge{kByName, target_id, levels});
}

std::size_t SvgReferenceGraph::Resolve(const Edge& edge) const {
  if (edge.target != kByName) return edge.target;
  const auto found = by_id_.find(edge.target_id);
  return found == by_id_.end() ? kByName : found->second;
}

int SvgReferenceGraph::DrawingDepth(std::size_t part) const {
  // Depth first without recursion: a chain of references may be as long as the document.
  enum class State { kNew, kOpen, kDone };
  std::vector<State> state(ids_.size(), State::kNew);
  // Works on a copy of the recorded reaches, so the graph stays unchanged between calls.
  std::vector<int> depth(reach_);
  struct Visit {
    std::size_t part;
    std::size_t next_edge;
    int levels_from_parent;
  };
  std::vector<Visit> path{{part, 0, 0}};
  state[part] = State::kOpen;
  const auto deepen = [&](std::size_t outer, int levels, std::size_t inner) {
    // An edge of 2 levels to a part of depth 3 makes the outer part at least 5 deep.
    depth[outer] = std::max(depth[outer], std::min(kTooDeep, levels + depth[inner]));
    if (depth[outer] > svg_limits::kMaxDrawingDepth) ThrowTooDeep();
  };
  while (!path.empty()) {
    Visit& visit = path.back();
    const std::vector<Edge>& edges = edges_[visit.part];
    if (visit.next_edge == edges.size()) {
      state[visit.part] = State::kDone;
      // Copied because pop_back destroys the entry `visit` refers to.
      const Visit done = visit;
      path.pop_back();
      if (!path.empty()) deepen(path.back().part, done.levels_from_parent, done.part);
      continue;
    }
    // Advanced before the push_back below, which may reallocate `path` and leave `visit` dangling.
    const Edge& edge = edges[visit.next_edge++];
    const std::size_t target = Resolve(edge);
    // A name that no part carries adds no depth.
    if (target == kByName) continue;
    // A finished part's depth is final, so shared parts are walked once.
    if (state[target] == State::kDone) {
      deepen(visit.part, edge.levels, target);
    } else if (state[target] == State::kNew) {
      state[target] = State::kOpen;
      path.push_back(Visit{target, 0, edge.levels});
    } else {
      // Named by its first few parts: a loop can be as long as the document.
      std::string loop;
      int named = 0;
      bool in_loop = false;
      for (const Visit& step : path) {
        // Parts ahead of `target` on the path only lead to the loop and are left out.
        in_loop = in_loop || step.part == target;
        if (!in_loop || ids_[step.part].empty()) continue;
        if (++named > 4) {
          loop += "..., ";
          break;
        }
        loop += "#" + ids_[step.part] + ", ";
      }
      throw SvgError("the drawing refers to itself in a loop (" + loop + "back to #" +
                     ids_[target] + ")");
    }
  }
  return depth[part];
}

}  // namespace vellumark
