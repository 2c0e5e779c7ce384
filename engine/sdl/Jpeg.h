// JPEG pictures through libjpeg: baseline and progressive, grey, YCbCr, RGB,
// and CMYK or YCCK (print work's), drawn in their colours.
#pragma once

#include "engine/sdl/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfxsdl {

// False, with libjpeg's reason in `error`, for a file it refuses or one that
// ends before its end marker ("Premature end of JPEG file"), or a picture
// beyond the size limit.
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

}  // namespace gfxsdl
