// IsSvgDocument: the content decides, whatever the file is called.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "convert/svg_bytes.h"
#include "convert/svg_drawing.h"
#include "convert/svg_prolog.h"
#include "platform/files/readable_file.h"

namespace vellumark {

namespace {

// How much of a file is looked at, in growing steps: most files tell at once, a prolog with a
// long comment or document type needs more, and past the last step the answer stays open.
constexpr std::size_t kMostLooked = std::size_t{1} << 20;
constexpr std::size_t kLookSizes[] = {4096, 65536, kMostLooked};

// UTF-16 text (with a byte-order mark, or starting with '<' as XML's own detection has it)
// narrowed to one byte a character, enough for the prolog reader: characters past ASCII become
// a byte that is no markup.
std::string NarrowUtf16(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 2) return std::string(bytes);
  bool little_endian;
  std::size_t start = 0;
  if (at(0) == 0xFF && at(1) == 0xFE) {
    little_endian = true;
    start = 2;
  } else if (at(0) == 0xFE && at(1) == 0xFF) {
    little_endian = false;
    start = 2;
  } else if (at(0) == '<' && at(1) == 0) {
    little_endian = true;
  } else if (at(0) == 0 && at(1) == '<') {
    little_endian = false;
  } else {
    return std::string(bytes);
  }
  std::string narrow;
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    const unsigned low = little_endian ? at(i) : at(i + 1);
    const unsigned high = little_endian ? at(i + 1) : at(i);
    narrow.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : '\x80');
  }
  return narrow;
}

// What `start`, the first bytes of a file (all of it when `whole_file`), says; nothing when
// more of the file is needed to tell.
std::optional<bool> SniffStart(std::string_view start, bool whole_file) {
  std::string text;
  bool more_to_come = !whole_file;
  if (IsGzip(start)) {
    const GunzipResult unpacked = Gunzip(start, kMostLooked);
    text = NarrowUtf16(unpacked.bytes);
    // A stream cut where the bytes read so far end may go on; one that ended, or is damaged,
    // is judged by what it holds.
    more_to_come = unpacked.state == Unpacked::kCut &&
                   (!whole_file || unpacked.bytes.size() >= kMostLooked);
  } else {
    text = NarrowUtf16(start);
  }
  const XmlProlog prolog = ReadXmlProlog(text);
  switch (prolog.end) {
    case PrologEnd::kRootElement:
      return LocalName(prolog.root_name) == "svg";
    case PrologEnd::kNotXml:
      return false;
    case PrologEnd::kTextEnds:
      break;
  }
  if (more_to_come) return std::nullopt;
  return false;
}

}  // namespace

bool IsSvgDocument(int fd) {
  for (const std::size_t size : kLookSizes) {
    const std::optional<std::string> start = platform::files::ReadFileStart(fd, size);
    if (!start) return false;
    const std::optional<bool> answer = SniffStart(*start, start->size() < size);
    if (answer) return *answer;
  }
  // A prolog of more than a megabyte is no picture's; the drawing's reader refuses it with a
  // reason, where the image library would have taken it to its own interpreter.
  return true;
}

}  // namespace vellumark
