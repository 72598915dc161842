// How the emulated webcam turns its picture into what a USB camera sends: Motion-JPEG as
// libjpeg-turbo writes it (4:2:2, without Huffman tables, as most webcams leave them out) and
// packed YUYV in the BT.601 studio range.
#pragma once

#include <cstdint>
#include <vector>

namespace fake_webcam {

// Encodes width × height × 3 bytes of red, green, blue into `jpeg` (resized to the bytes
// written).
void EncodeMjpeg(const std::uint8_t* rgb, int width, int height, int quality,
                 std::vector<std::uint8_t>& jpeg);

// Packs a picture of even width into width × height × 2 bytes: Y0 U Y1 V for each pair.
void PackYuyv(const std::uint8_t* rgb, int width, int height, std::uint8_t* yuyv);

}  // namespace fake_webcam
