// Photo-like pictures for the thumbnail benchmarks, made once and kept in the build folder.
#pragma once

#include <string>
#include <vector>

namespace vellumark::bench {

// A plasma picture (smooth colour fields with fine detail, like a photo) of the given size,
// written in the format the extension of `name` names, into `folder`. Returns its path.
std::string PhotoLike(const std::string& folder, const std::string& name, int width, int height);

// `count` different 4000 × 3000 photo-like JPEGs (quality 90) in a folder of their own under
// `folder`; returns their paths in name order.
std::vector<std::string> PhotoFolder(const std::string& folder, int count);

// The same photos as PhotoFolder, each with the small picture (160 x 120) a camera writes into
// its Exif block, in a folder of their own; returns their paths in name order.
std::vector<std::string> CameraPhotoFolder(const std::string& folder, int count);

}  // namespace vellumark::bench
