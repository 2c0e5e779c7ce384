// PNG pictures through libpng: every colour type and bit depth, interlaced
// or not, with the transparency the file gives (a tRNS palette, grey value or
// colour) as alpha. Gamma and colour profiles are not applied: texels are the
// file's samples, the 16-bit ones cut to their high byte.
#pragma once

#include "engine/sdl/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfxsdl {

// False, with the reason in `error`, for a file libpng refuses (cut short,
// a broken chunk) or a picture beyond the size limit.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

}  // namespace gfxsdl
