// What SDL2_image's TGA reader does not check: that the file holds every
// texel its header claims. It would draw the missing ones black.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// The data after the header, identification and colour map hold all the
// texels: as many bytes for a plain picture, whole packets for a run-length
// coded one. For a header ReadPictureHeader took as TGA.
bool TgaHoldsAllTexels(const uint8_t* data, size_t size);

}  // namespace gfxsdl
