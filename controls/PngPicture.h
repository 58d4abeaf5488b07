#pragma once
// The program's embedded PNG resources (type "PNG") decoded once into premultiplied 32-bit pictures. The
// decoding is our own (stb_image, built in), so no image codec of the system is loaded for it.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controls/CPicture.h"

// A PNG's pixels as the file holds them: 0xAARRGGBB rows top down, colours not premultiplied (alpha 255
// throughout for a file without an alpha channel).
struct StraightPixels {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<std::uint32_t> argb;
};
// Nothing when the bytes are not a PNG that decodes.
std::optional<StraightPixels> DecodePngStraight(const void* bytes, std::size_t size);

// Decodes a whole PNG file held in memory. Nothing when the bytes are not a PNG that decodes. A picture of a
// file with an alpha channel has alpha; one without is opaque (every alpha byte 255).
std::unique_ptr<CPicture> DecodePng(const void* bytes, std::size_t size);

// The picture of PNG resource `id` of the application's resource module, decoded at the first request and
// shared by every owner that holds it; decoded again only after the last owner has let it go. Nothing when
// the resource is missing or does not decode.
std::shared_ptr<const CPicture> LoadPngPicture(UINT id);
