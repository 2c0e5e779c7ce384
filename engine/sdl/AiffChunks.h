// AIFF and 8SVX sounds (IFF "FORM" files) whose header claims more than the
// file holds. SDL2_mixer's reader allocates all the sound the header claims
// and, when the file ends before it, fails and keeps that allocation: a sound
// cut short played nothing and cost its whole claimed length at each request.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// The sound with the FORM's size and the claim of each chunk the reader
// walks cut to the bytes that follow it, and an AIFF's frame count cut to the
// whole frames its sound data holds; refused as holding nothing to play when
// that leaves none. An empty result for data that is no AIFF or 8SVX file,
// or claims nothing too much.
FittedSound FitAiffChunks(const uint8_t* data, size_t size);

}  // namespace gfxsdl
