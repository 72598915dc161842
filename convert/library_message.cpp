#include "convert/library_message.h"

#include <Magick++.h>

#include <array>
#include <string_view>

namespace vellumark {

namespace {

// Remarks of libtiff about the tags a writing program chose, which say nothing about the picture
// to a person; a message that is only such a remark comes out empty.
constexpr std::array<std::string_view, 4> kTagRemarks{
    "set_field_type of custom tag", "nknown field with tag", "ASCII value for tag",
    "Incorrect count for field"};

// Phrases that open advice meant for the author of the writing program, not for its user.
constexpr std::array<std::string_view, 3> kDeveloperAdvice{
    ", please convert", " and notify vendor", "; please notify"};

void TrimEnd(std::string& text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == ',')) {
    text.pop_back();
  }
}

// The library quotes a format's name ("`PS'"), which stays, or else a file name or the name of a
// function of the decoding library that complained ("`TIFFFetchDirectory'"), which says nothing
// to a person. Format names are capitals and digits.
bool IsDeveloperName(std::string_view name) {
  if (name.empty()) return true;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return true;
  }
  return false;
}

// Every source is read through its descriptor's name, which means nothing to a person; where a
// message names it (libtiff puts it before its text, the library quotes it), it goes.
void RemoveDescriptorNames(std::string& text) {
  static constexpr std::string_view kName = "/proc/self/fd/";
  for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at)) {
    std::size_t end = at + kName.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::size_t begin = at;
    if (begin > 0 && text[begin - 1] == '`' && end < text.size() && text[end] == '\'') {
      --begin;
      ++end;
    } else if (text.compare(end, 2, ": ") == 0) {
      end += 2;
    }
    while (begin > 0 && text[begin - 1] == ' ' && (end == text.size() || text[end] == ' ')) --begin;
    text.erase(begin, end - begin);
    at = begin;
  }
}

}  // namespace

std::string CleanLibraryMessage(const std::string& what) {
  std::string text = what;

  // The library prefixes its messages with the client name ("vellumark-convert: ...").
  const char* client = MagickCore::GetClientName();
  if (client != nullptr) {
    const std::string prefix = std::string(client) + ": ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  }

  RemoveDescriptorNames(text);
  for (std::string_view remark : kTagRemarks) {
    if (text.find(remark) != std::string::npos) return "";
  }

  // Where in the library's sources the message was raised means nothing to a person.
  const std::size_t at = text.rfind(" @ ");
  if (at != std::string::npos) {
    const std::string tail = text.substr(at + 3);
    if (tail.rfind("error/", 0) == 0 || tail.rfind("warning/", 0) == 0) text.erase(at);
  }
  TrimEnd(text);

  // The name the library quotes at the end: "improper image header `scan.png'".
  if (!text.empty() && text.back() == '\'') {
    const std::size_t open = text.rfind('`');
    if (open != std::string::npos &&
        IsDeveloperName(std::string_view(text).substr(open + 1, text.size() - open - 2))) {
      text.erase(open);
      TrimEnd(text);
    }
  }

  for (std::string_view advice : kDeveloperAdvice) {
    const std::size_t found = text.find(advice);
    if (found != std::string::npos) text.erase(found);
  }
  TrimEnd(text);
  return text;
}

}  // namespace vellumark
