// Picture decoding into ARGB texels, rows top-down: PNG through libpng (Png),
// JPEG through libjpeg (Jpeg), BMPs of bit fields by BitfieldBmp, other BMPs
// and TGA through SDL2_image (opened with the first of them, ImageLibrary).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfxsdl {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // width * height
};

// The type comes from the data's signature; data without one is read as TGA.
// A picture larger than PictureSizeAllowed takes is refused before it is
// decoded. False, with the reason in `error`, on failure.
bool DecodeImage(const void* data, size_t size, DecodedImage& image, std::string& error);

}  // namespace gfxsdl
