/*
 * Asks fontconfig for the file closest to a face name, weight and slant, and keeps each answer for
 * the life of the process. MatchFont searches its cache under a lock and calls AskFontconfig on a
 * miss. That starts from a DejaVu Sans answer and overwrites it with what the match supplies.
 */
#include "platform/gdi/font_matcher.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::gdi {
namespace {

constexpr const char* kDefaultFace = "DejaVu Sans";
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// fontconfig's configuration parser (2.14) loses a few hundred bytes once per process; they are
// not ours to free, so the leak checker is told to look away while it runs.
bool InitFontconfig() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  const bool ok = FcInit();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return ok;
}

FontFile AskFontconfig(const std::string& face, bool bold, bool italic) {
  // Returned unchanged if fontconfig fails to start or finds nothing. Bold has a file of its own
  // here, so only italic needs synthesis.
  FontFile result{bold ? kFallbackBold : kFallbackRegular, kDefaultFace, 0, false, italic};
  static const bool initialised = InitFontconfig();
  if (!initialised) return result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(face.empty() ? kDefaultFace : face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // fontconfig expects both substitutions to be applied to a pattern before it is matched.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
  FcPatternDestroy(pattern);
  if (!match) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The string belongs to `match`, so it is copied before the pattern is destroyed.
    result.path = reinterpret_cast<const char*>(file);
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
      result.family = reinterpret_cast<const char*>(family);
    }
    // A property missing from the match keeps its preset, so it counts as regular or upright.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    result.index = index;
    // A medium file found for a bold request is emboldened, a demibold one is not. Likewise an
    // oblique file counts as slanted already.
    result.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    result.slant = italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return result;
}

}  // namespace

FontFile MatchFont(const std::string& face, bool bold, bool italic) {
  // Matching costs about a millisecond; controls create the same few fonts over and over.
  static std::mutex mutex;
  static auto* cache = new std::map<std::tuple<std::string, bool, bool>, FontFile>;
  std::lock_guard lock(mutex);
  auto key = std::make_tuple(face, bold, italic);
  auto it = cache->find(key);
  // The lock stays held during the query, so concurrent requests for one key ask fontconfig once.
  if (it == cache->end()) it = cache->emplace(key, AskFontconfig(face, bold, italic)).first;
  return it->second;
}

}  // namespace platform::gdi
