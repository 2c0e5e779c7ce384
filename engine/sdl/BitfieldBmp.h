// BMP pictures of 16 or 32 bits whose pixels are bit fields (BI_BITFIELDS or
// BI_ALPHABITFIELDS) of any widths, e.g. ffmpeg's 4:4:4, which SDL2_image
// does not take. The other BMPs go to SDL2_image.
#pragma once

#include "engine/sdl/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfxsdl {

// A Windows BMP header (40 to 124 bytes) of 16 or 32 bits with bit fields.
bool IsBitfieldBmp(const uint8_t* data, size_t size);

// Each field scaled to 8 bits (4 bits 0xA give 0xAA); no alpha field means
// opaque. False, with the reason in `error`, for a file cut
// short or a picture beyond the size limit.
bool DecodeBitfieldBmp(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

}  // namespace gfxsdl
