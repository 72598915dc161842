#include "convert/svg_entities.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_set>

#include "convert/svg_drawing.h"
#include "convert/svg_limits.h"

namespace vellumark {

namespace {

// libxml2's own bound on entities inside entities.
constexpr int kMaxEntityNesting = 40;

// Sums that stop just past the limit, so that no product of counts and sizes can wrap.
std::size_t CappedSum(std::size_t a, std::size_t b) {
  constexpr std::size_t kCap = svg_limits::kMaxEntityExpansion + 1;
  return std::min(kCap, std::min(kCap, a) + std::min(kCap, b));
}

bool IsPredefined(std::string_view name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Calls `found` with the name of each entity reference ("&name;", not character references)
// in `text`.
void ForEachReference(std::string_view text, const std::function<void(std::string_view)>& found) {
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at)) {
    ++at;
    const std::size_t end = text.find_first_of(";&<\"' \t\r\n", at);
    if (end == std::string_view::npos) return;
    if (text[end] != ';' || end == at || text[at] == '#') continue;
    found(text.substr(at, end - at));
    at = end + 1;
  }
}

class Expansion {
 public:
  explicit Expansion(const XmlProlog& prolog) {
    for (const XmlEntity& entity : prolog.entities) declared_.emplace(entity.name, &entity);
  }

  // Bytes `name` stands for; nothing when the document does not declare it.
  std::optional<std::size_t> Size(std::string_view name, int nesting = 0) {
    const std::string key(name);
    if (const auto known = sizes_.find(key); known != sizes_.end()) return known->second;
    const auto declared = declared_.find(key);
    if (declared == declared_.end()) return std::nullopt;
    if (nesting > kMaxEntityNesting) throw SvgError("the drawing's entities are nested too deeply");
    if (!open_.insert(key).second) throw SvgError("the drawing's entities refer to themselves");
    const XmlEntity& entity = *declared->second;
    // An external entity is not read here, so it stands for nothing.
    std::size_t size = entity.external ? 0 : entity.value.size();
    ForEachReference(entity.value, [&](std::string_view inner) {
      if (IsPredefined(inner)) return;
      size = CappedSum(size, Size(inner, nesting + 1).value_or(0));
    });
    open_.erase(key);
    sizes_.emplace(key, size);
    return size;
  }

  EntitySizes TakeSizes() { return std::move(sizes_); }

 private:
  std::unordered_map<std::string, const XmlEntity*> declared_;
  std::unordered_set<std::string> open_;
  EntitySizes sizes_;
};

}  // namespace

EntitySizes CheckEntityExpansion(std::string_view document, const XmlProlog& prolog) {
  Expansion expansion(prolog);
  for (const XmlEntity& entity : prolog.entities) expansion.Size(entity.name);
  // References in comments and character data sections count too: an overcount, never an
  // undercount.
  std::size_t total = 0;
  ForEachReference(document.substr(prolog.root_offset), [&](std::string_view name) {
    if (IsPredefined(name)) return;
    const std::optional<std::size_t> size = expansion.Size(name);
    if (!size && prolog.parameter_entities) {
      throw SvgError("the drawing uses entities declared through parameter entities, which are "
                     "not read here");
    }
    total = CappedSum(total, size.value_or(0));
  });
  if (total > svg_limits::kMaxEntityExpansion) {
    throw SvgError("the drawing's entities would expand to more than 1 MB of text");
  }
  return expansion.TakeSizes();
}

}  // namespace vellumark
