// Finds the font file for a face name, weight and slant through fontconfig, and says what the
// renderer must add (emboldening, slant) when the best file lacks them.
#pragma once

#include <string>

namespace platform::gdi {

struct FontFile {
  std::string path;
  std::string family;        // the family fontconfig found, which text layout asks for by name
  int index = 0;             // face within the file
  bool embolden = false;     // bold was asked for and the file is not bold
  bool slant = false;        // italic was asked for and the file is upright
};

// An empty face name means the layer's default face, DejaVu Sans. Results are cached; safe to
// call from any thread. When fontconfig finds nothing, DejaVu Sans at its Debian path.
FontFile MatchFont(const std::string& face, bool bold, bool italic);

}  // namespace platform::gdi
