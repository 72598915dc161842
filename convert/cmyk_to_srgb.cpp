#include "convert/cmyk_to_srgb.h"

#include <lcms2.h>

#include <memory>
#include <mutex>
#include <string>

namespace vellumark {

namespace {

// The standard sRGB profile as lcms2 builds it, serialised once for the library's transform.
const Magick::Blob& SrgbProfile() {
  static Magick::Blob profile;
  static std::once_flag once;
  std::call_once(once, [] {
    std::unique_ptr<void, decltype(&cmsCloseProfile)> srgb(cmsCreate_sRGBProfile(),
                                                           cmsCloseProfile);
    cmsUInt32Number size = 0;
    if (srgb == nullptr || !cmsSaveProfileToMem(srgb.get(), nullptr, &size) || size == 0) return;
    std::string bytes(size, '\0');
    if (cmsSaveProfileToMem(srgb.get(), bytes.data(), &size)) profile.update(bytes.data(), size);
  });
  return profile;
}

}  // namespace

void BringCmykToSrgb(Magick::Image& image) {
  if (image.colorSpace() != Magick::CMYKColorspace) return;
  if (image.iccColorProfile().length() > 0 && SrgbProfile().length() > 0) {
    image.profile("ICC", SrgbProfile());
  }
  // Without a profile, or should the profile's transform leave it CMYK.
  if (image.colorSpace() == Magick::CMYKColorspace) image.colorSpace(Magick::sRGBColorspace);
}

}  // namespace vellumark
