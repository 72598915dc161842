#include "convert/svg_prolog.h"

namespace vellumark {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes of multi-byte UTF-8 characters count as name characters: every such character that
// XML allows in names is one, and the few it does not cannot make a non-SVG root read as svg.
bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         u == '_' || u == ':' || u == '-' || u == '.' || u >= 0x80;
}

bool IsNameStart(char c) {
  return IsNameChar(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.';
}

// A cursor over the prolog. Each Skip... answers false when the text ends before the construct
// does, leaving the caller to say so.
class PrologReader {
 public:
  explicit PrologReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  std::size_t at() const { return at_; }
  bool LooksAt(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  // Whether the text ends within a prefix of `s`, so that it may still turn out to be `s`.
  bool EndsInside(std::string_view s) const {
    const std::string_view rest = text_.substr(at_);
    return rest.size() < s.size() && s.substr(0, rest.size()) == rest;
  }
  char Peek() const { return text_[at_]; }
  void Advance(std::size_t n) { at_ += n; }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++at_;
  }

  // Moves past the next `end`.
  bool SkipPast(std::string_view end) {
    const std::size_t found = text_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  std::string_view Name() {
    const std::size_t start = at_;
    if (!AtEnd() && IsNameStart(Peek())) {
      while (!AtEnd() && IsNameChar(Peek())) ++at_;
    }
    return text_.substr(start, at_ - start);
  }

  // A quoted literal; `ok` false when none starts here or it does not end.
  std::string_view Quoted(bool& ok) {
    ok = false;
    if (AtEnd() || (Peek() != '"' && Peek() != '\'')) return {};
    const char quote = Peek();
    const std::size_t close = text_.find(quote, at_ + 1);
    if (close == std::string_view::npos) return {};
    const std::string_view inside = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    ok = true;
    return inside;
  }

  // Moves past the '>' that closes a markup declaration, over any quoted literals in it.
  bool SkipDeclaration() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '>') {
        ++at_;
        return true;
      }
      if (c == '"' || c == '\'') {
        bool ok = false;
        Quoted(ok);
        if (!ok) return false;
      } else {
        ++at_;
      }
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

enum class Step { kDone, kNotXml, kTextEnds };

Step ReadEntity(PrologReader& in, XmlProlog& prolog) {
  in.SkipSpace();
  if (in.AtEnd()) return Step::kTextEnds;
  if (in.Peek() == '%') {
    prolog.parameter_entities = true;
    return in.SkipDeclaration() ? Step::kDone : Step::kTextEnds;
  }
  XmlEntity entity;
  entity.name = std::string(in.Name());
  if (entity.name.empty()) return in.AtEnd() ? Step::kTextEnds : Step::kNotXml;
  in.SkipSpace();
  if (in.AtEnd()) return Step::kTextEnds;
  if (in.Peek() == '"' || in.Peek() == '\'') {
    bool ok = false;
    entity.value = std::string(in.Quoted(ok));
    if (!ok) return Step::kTextEnds;
  } else {
    entity.external = true;
  }
  if (!in.SkipDeclaration()) return Step::kTextEnds;
  // XML takes the first declaration of a name and ignores the rest.
  for (const XmlEntity& known : prolog.entities) {
    if (known.name == entity.name) return Step::kDone;
  }
  prolog.entities.push_back(std::move(entity));
  return Step::kDone;
}

Step ReadInternalSubset(PrologReader& in, XmlProlog& prolog) {
  for (;;) {
    in.SkipSpace();
    if (in.AtEnd()) return Step::kTextEnds;
    if (in.Peek() == ']') {
      in.Advance(1);
      return Step::kDone;
    }
    if (in.LooksAt("<!--")) {
      if (!in.SkipPast("-->")) return Step::kTextEnds;
    } else if (in.LooksAt("<?")) {
      if (!in.SkipPast("?>")) return Step::kTextEnds;
    } else if (in.LooksAt("<!ENTITY")) {
      in.Advance(8);
      const Step step = ReadEntity(in, prolog);
      if (step != Step::kDone) return step;
    } else if (in.LooksAt("<!")) {
      if (!in.SkipDeclaration()) return Step::kTextEnds;
    } else if (in.Peek() == '%') {
      prolog.parameter_entities = true;
      if (!in.SkipPast(";")) return Step::kTextEnds;
    } else {
      return in.EndsInside("<!ENTITY") ? Step::kTextEnds : Step::kNotXml;
    }
  }
}

Step ReadDocumentType(PrologReader& in, XmlProlog& prolog) {
  in.SkipSpace();
  if (in.Name().empty()) return in.AtEnd() ? Step::kTextEnds : Step::kNotXml;
  // The external identifier, if any, is left unread: its literals hold no '[' or '>' that the
  // scan below would take for markup, being skipped as quoted text.
  while (!in.AtEnd() && in.Peek() != '[' && in.Peek() != '>') {
    if (in.Peek() == '"' || in.Peek() == '\'') {
      bool ok = false;
      in.Quoted(ok);
      if (!ok) return Step::kTextEnds;
    } else {
      in.Advance(1);
    }
  }
  if (in.AtEnd()) return Step::kTextEnds;
  if (in.Peek() == '[') {
    in.Advance(1);
    const Step step = ReadInternalSubset(in, prolog);
    if (step != Step::kDone) return step;
    in.SkipSpace();
  }
  if (in.AtEnd()) return Step::kTextEnds;
  if (in.Peek() != '>') return Step::kNotXml;
  in.Advance(1);
  return Step::kDone;
}

}  // namespace

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

XmlProlog ReadXmlProlog(std::string_view text) {
  XmlProlog prolog;
  PrologReader in(text);
  if (in.LooksAt("\xEF\xBB\xBF")) in.Advance(3);
  bool seen_document_type = false;
  for (;;) {
    in.SkipSpace();
    if (in.AtEnd()) {
      prolog.end = PrologEnd::kTextEnds;
      return prolog;
    }
    Step step = Step::kDone;
    if (in.LooksAt("<?")) {
      if (!in.SkipPast("?>")) step = Step::kTextEnds;
    } else if (in.LooksAt("<!--")) {
      if (!in.SkipPast("-->")) step = Step::kTextEnds;
    } else if (in.LooksAt("<!DOCTYPE") && !seen_document_type) {
      in.Advance(9);
      seen_document_type = true;
      step = ReadDocumentType(in, prolog);
    } else if (in.Peek() == '<') {
      const std::size_t start = in.at();
      in.Advance(1);
      const std::string_view name = in.Name();
      if (name.empty() || in.AtEnd()) {
        step = in.AtEnd() || in.EndsInside("!DOCTYPE") || in.EndsInside("!--")
                   ? Step::kTextEnds
                   : Step::kNotXml;
      } else if (!IsSpace(in.Peek()) && in.Peek() != '>' && in.Peek() != '/') {
        step = Step::kNotXml;
      } else {
        prolog.end = PrologEnd::kRootElement;
        prolog.root_name = std::string(name);
        prolog.root_offset = start;
        return prolog;
      }
    } else {
      step = Step::kNotXml;
    }
    if (step == Step::kTextEnds) {
      prolog.end = PrologEnd::kTextEnds;
      return prolog;
    }
    if (step == Step::kNotXml) {
      prolog.end = PrologEnd::kNotXml;
      return prolog;
    }
  }
}

}  // namespace vellumark
