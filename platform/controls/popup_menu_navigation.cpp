// How the keyboard moves among a menu's items: the arrows skip separators and greyed items and
// wrap round; a mnemonic letter finds the item that underlines it.
#include <cstddef>
#include <string_view>

#include "platform/controls/popup_menu_items.h"

namespace platform::controls {
namespace {

char32_t Folded(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The code point that starts `text`; 0 when it is empty or does not start with well-formed UTF-8.
char32_t FirstCodePoint(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

// The letter after the first single "&" ("&&" is a plain ampersand); 0 for none.
char32_t MnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return Folded(FirstCodePoint(text.substr(i + 1)));
    ++i;
  }
  return 0;
}

bool Matches(const MenuItem& item, char32_t typed) {
  return item.IsChoosable() && typed != 0 && MnemonicOf(item.text) == Folded(typed);
}

}  // namespace

int NextChoosable(const std::vector<MenuItem>& items, int from, Direction direction) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return -1;
  const int step = direction == Direction::Forward ? 1 : -1;
  int at = from < 0 ? (direction == Direction::Forward ? -1 : count) : from;
  for (int tried = 0; tried < count; ++tried) {
    at = ((at + step) % count + count) % count;
    if (items[static_cast<std::size_t>(at)].IsChoosable()) return at;
  }
  return -1;
}

int ItemWithMnemonic(const std::vector<MenuItem>& items, char32_t typed, int from) {
  const int count = static_cast<int>(items.size());
  for (int k = 1; k <= count; ++k) {
    const int at = ((from < 0 ? -1 : from) + k) % count;
    if (Matches(items[static_cast<std::size_t>(at)], typed)) return at;
  }
  return -1;
}

bool MnemonicIsShared(const std::vector<MenuItem>& items, char32_t typed) {
  int found = 0;
  for (const MenuItem& item : items) found += Matches(item, typed) ? 1 : 0;
  return found > 1;
}

}  // namespace platform::controls
