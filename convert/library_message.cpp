#include "convert/library_message.h"

#include <Magick++.h>

namespace vellumark {

std::string CleanLibraryMessage(const std::string& what) {
  std::string text = what;

  // The library prefixes its messages with the client name ("vellumark-convert: ...").
  const char* client = MagickCore::GetClientName();
  if (client != nullptr) {
    const std::string prefix = std::string(client) + ": ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  }

  // Where in the library's sources the message was raised means nothing to a person.
  const std::size_t at = text.rfind(" @ ");
  if (at != std::string::npos) {
    const std::string tail = text.substr(at + 3);
    if (tail.rfind("error/", 0) == 0 || tail.rfind("warning/", 0) == 0) text.erase(at);
  }
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace vellumark
